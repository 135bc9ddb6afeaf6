/*
 * Builds the toolbar that formats the text of a QTextEdit and keeps its controls in step with the
 * caret. Character changes are put together as a QTextCharFormat and go through mergeFormat();
 * alignment, indentation and paragraph background act on paragraphs. In the other direction the
 * editor's signals run followCaret(), which sets the buttons and boxes. The two directions do not
 * feed each other, because the handlers listen to signals of user action that setting a control
 * from code does not emit. The editor and the prompter are held by reference and must outlive the
 * toolbar.
 */
#include "ui/docs/formattoolbar.h"

#include "ui/app/prompter.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>

namespace zuva::docs {

namespace {

const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

} // namespace

FormatToolBar::FormatToolBar(QTextEdit &editor, app::Prompter &prompter, QWidget *parent)
    : QToolBar(QStringLiteral("Oblikovanje"), parent)
    , m_editor(editor)
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("formatToolBar"));
    const auto toggle = [this](const QString &text, const QString &hint) {
        QAction *a = addAction(text);
        a->setToolTip(hint);
        a->setCheckable(true);
        return a;
    };
    m_bold = toggle(QStringLiteral("B"), QStringLiteral("Podebljano"));
    QFont bf = font();
    bf.setBold(true);
    m_bold->setFont(bf);
    // It has to be triggered and not toggled: followCaret() calls setChecked(), which emits
    // toggled, so moving the caret would reformat the text. The same holds for italic and
    // underline.
    connect(m_bold, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        mergeFormat(f);
    });
    m_italic = toggle(QStringLiteral("I"), QStringLiteral("Ukošeno"));
    QFont itf = font();
    itf.setItalic(true);
    m_italic->setFont(itf);
    connect(m_italic, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontItalic(on);
        mergeFormat(f);
    });
    m_underline = toggle(QStringLiteral("U"), QStringLiteral("Podcrtano"));
    QFont uf = font();
    uf.setUnderline(true);
    m_underline->setFont(uf);
    connect(m_underline, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontUnderline(on);
        mergeFormat(f);
    });
    QAction *fontDialog = addAction(QStringLiteral("Font..."));
    fontDialog->setToolTip(QStringLiteral("Postavke fonta"));
    connect(fontDialog, &QAction::triggered, this, [this] {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, m_editor.currentFont(), this, QStringLiteral("Postavke fonta"));
        if (!ok)
            return;
        QTextCharFormat cf;
        // setFont() fills in the full set of font properties, so this merge replaces family, size,
        // weight and the rest together, unlike the handlers that set a single property.
        cf.setFont(f);
        mergeFormat(cf);
    });
    addSeparator();

    const auto align = [this](const QString &text, const QString &hint, Qt::Alignment a) {
        QAction *act = addAction(text);
        act->setToolTip(hint);
        connect(act, &QAction::triggered, this, [this, a] { m_editor.setAlignment(a); });
    };
    // AlignAbsolute keeps left on the left in right-to-left paragraphs, where plain AlignLeft is
    // mirrored.
    align(QStringLiteral("Lijevo"), QStringLiteral("Poravnaj lijevo"), Qt::AlignLeft | Qt::AlignAbsolute);
    align(QStringLiteral("Sredina"), QStringLiteral("Centriraj"), Qt::AlignHCenter);
    align(QStringLiteral("Desno"), QStringLiteral("Poravnaj desno"), Qt::AlignRight | Qt::AlignAbsolute);
    align(QStringLiteral("Obostrano"), QStringLiteral("Poravnaj"), Qt::AlignJustify);
    QAction *more = addAction(QStringLiteral("→"));
    more->setToolTip(QStringLiteral("Pomakni desno"));
    connect(more, &QAction::triggered, this, [this] { indent(1); });
    QAction *less = addAction(QStringLiteral("←"));
    less->setToolTip(QStringLiteral("Pomakni lijevo"));
    connect(less, &QAction::triggered, this, [this] { indent(-1); });
    addSeparator();

    addWidget(new QLabel(QStringLiteral("Font: "), this));
    m_font = new QFontComboBox(this);
    m_font->setMaximumWidth(150);
    addWidget(m_font);
    connect(m_font, &QFontComboBox::textActivated, this, [this](const QString &family) {
        QTextCharFormat f;
        f.setFontFamilies({family});
        mergeFormat(f);
    });
    addWidget(new QLabel(QStringLiteral(" Veličina: "), this));
    m_size = new QComboBox(this);
    m_size->setEditable(true);
    for (int s : kSizes)
        m_size->addItem(QString::number(s));
    // A typed size such as 13 is applied without joining the list.
    m_size->setInsertPolicy(QComboBox::NoInsert);
    m_size->setMaximumWidth(60);
    addWidget(m_size);
    connect(m_size, &QComboBox::activated, this, [this] { applySizeText(); });
    // Catches a size that was typed, on Enter or when the focus leaves the box. Enter may reach
    // applySizeText() through both connections; applying the same size twice gives the same
    // result.
    connect(m_size->lineEdit(), &QLineEdit::editingFinished, this, [this] { applySizeText(); });
    addSeparator();

    QAction *color = addAction(QStringLiteral("Boja"));
    color->setToolTip(QStringLiteral("Boja teksta"));
    connect(color, &QAction::triggered, this, [this] {
        const QColor c = QColorDialog::getColor(m_editor.textColor(), this, QStringLiteral("Boja teksta"));
        // A cancelled dialog returns an invalid colour.
        if (!c.isValid())
            return;
        QTextCharFormat f;
        f.setForeground(c);
        mergeFormat(f);
    });
    QAction *textBack = addAction(QStringLiteral("Pozadina"));
    textBack->setToolTip(QStringLiteral("Boja pozadine teksta"));
    connect(textBack, &QAction::triggered, this, &FormatToolBar::chooseTextBackground);
    QAction *paraBack = addAction(QStringLiteral("Pozadina paragrafa"));
    paraBack->setToolTip(QStringLiteral("Boja pozadine paragrafa"));
    connect(paraBack, &QAction::triggered, this, &FormatToolBar::chooseParagraphBackground);

    // Both signals are needed: the caret can reach a paragraph of another heading level with the
    // same character format, and the format can change while the caret stays where it is.
    connect(&m_editor, &QTextEdit::cursorPositionChanged, this, &FormatToolBar::followCaret);
    connect(&m_editor, &QTextEdit::currentCharFormatChanged, this, &FormatToolBar::followCaret);
}

// Reads the box's text, not its index, so picked and typed sizes take the same path. " 14 " gives
// 14 and "10.5" gives 10.5; "abc", "0" and "2000" fail the check and give 10.
void FormatToolBar::applySizeText()
{
    bool ok = false;
    const double size = m_size->currentText().trimmed().toDouble(&ok);
    QTextCharFormat f;
    f.setFontPointSize(ok && size > 0 && size <= 1638 ? size : 10);
    mergeFormat(f);
}

// The background question: transparent (NoBrush) on Yes, a colour from the dialog on No (starting
// from current, white when it is transparent), nothing on Cancel or a cancelled dialog.
std::optional<QBrush> FormatToolBar::askBackground(const QString &question, const QBrush &current, const QString &dialogTitle)
{
    const auto answer = m_prompter.askYesNoCancel(this, QStringLiteral("Boja pozadine teksta"), question, QMessageBox::Question);
    if (answer == QMessageBox::Yes)
        return QBrush(Qt::NoBrush);
    if (answer != QMessageBox::No)
        return std::nullopt;
    const QColor start = current.style() == Qt::NoBrush ? QColor(Qt::white) : current.color();
    const QColor c = QColorDialog::getColor(start, this, dialogTitle);
    return c.isValid() ? std::optional<QBrush>(QBrush(c)) : std::nullopt;
}

void FormatToolBar::chooseTextBackground()
{
    const auto brush = askBackground(QStringLiteral("Prozirna pozadina teksta?\r(DA - prozirna; NE - izaberi boju)"),
                                     m_editor.currentCharFormat().background(), QStringLiteral("Boja pozadine teksta"));
    if (!brush)
        return;
    QTextCharFormat f;
    // Transparent is merged as an explicit NoBrush. A format with the background left out would
    // change nothing, since a merge touches only the properties that are present.
    f.setBackground(*brush);
    mergeFormat(f);
}

void FormatToolBar::chooseParagraphBackground()
{
    QTextCursor cursor = m_editor.textCursor();
    const auto brush = askBackground(QStringLiteral("Prozirna pozadina izabranog paragrafa?\r(DA - prozirna; NE - izaberi boju)"),
                                     cursor.blockFormat().background(), QStringLiteral("Boja pozadine paragrafa"));
    if (!brush)
        return;
    // Starts from the caret paragraph's present format because setBlockFormat() replaces the
    // format as a whole; from an empty one the paragraph would lose its alignment and indent. For
    // the same reason clearBackground() is enough here to remove a colour.
    QTextBlockFormat f = cursor.blockFormat();
    if (brush->style() == Qt::NoBrush)
        f.clearBackground();
    else
        f.setBackground(*brush);
    cursor.setBlockFormat(f);
}

// Applies the given properties to the selection or, without one, to the word at the caret. The
// word is selected on a copy of the editor's cursor, so the user sees no selection appear. The
// second merge sets the editor's current format, so that text typed next takes the change too.
void FormatToolBar::mergeFormat(const QTextCharFormat &format)
{
    QTextCursor c = m_editor.textCursor();
    if (!c.hasSelection())
        c.select(QTextCursor::WordUnderCursor);
    c.mergeCharFormat(format);
    m_editor.mergeCurrentCharFormat(format);
}

void FormatToolBar::indent(int delta)
{
    QTextCursor c = m_editor.textCursor();
    QTextBlockFormat f = c.blockFormat();
    // Stops at the left edge: outdenting a paragraph of indent 0 leaves it at 0.
    f.setIndent(std::max(0, f.indent() + delta));
    c.setBlockFormat(f);
}

// Shows the caret's format in the controls and reports the paragraph style. It changes the
// controls only, never the document.
void FormatToolBar::followCaret()
{
    const QTextCharFormat f = m_editor.currentCharFormat();
    const QFont font = f.font();
    m_bold->setChecked(font.bold());
    m_italic->setChecked(font.italic());
    m_underline->setChecked(font.underline());
    {
        const QSignalBlocker quiet(m_font);
        m_font->setCurrentFont(font);
    }
    // While the user is typing a size, the box is left alone, or the entry would be overwritten. A
    // font set in pixels reports a point size of -1 and is shown as 10.
    if (!m_size->lineEdit()->hasFocus())
        m_size->setEditText(QString::number(font.pointSizeF() > 0 ? font.pointSizeF() : 10));
    // The paragraph style: 0 for body text, 1 to 6 for the heading levels.
    emit styleText(QStringLiteral("Stil : %1").arg(m_editor.textCursor().blockFormat().headingLevel()));
}

} // namespace zuva::docs
