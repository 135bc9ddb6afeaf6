#pragma once

#include <QBrush>
#include <QToolBar>

#include <optional>

class QAction;
class QComboBox;
class QFontComboBox;
class QTextCharFormat;
class QTextEdit;

namespace zuva::app {
class Prompter;
}

namespace zuva::docs {

// The formatting row of the documentation window's toolbar: bold, italic, underline, the font
// dialog, the four alignments, indentation, the font and its size, and the three colours. Its
// buttons follow the text at the caret.
class FormatToolBar final : public QToolBar
{
    Q_OBJECT

public:
    FormatToolBar(QTextEdit &editor, app::Prompter &prompter, QWidget *parent = nullptr);

    QComboBox *sizeBox() const { return m_size; }
    QFontComboBox *fontBox() const { return m_font; }
    QAction *boldAction() const { return m_bold; }
    // The size box's text applied to the selection; a text that is no number counts as 10.
    void applySizeText();
    // "Boja pozadine teksta" and "Boja pozadine paragrafa" after their question.
    void chooseTextBackground();
    void chooseParagraphBackground();

signals:
    // "Stil : " + the paragraph style at the caret (0 body text, 1 to 6 headings).
    void styleText(const QString &text);

private:
    std::optional<QBrush> askBackground(const QString &question, const QBrush &current, const QString &dialogTitle);
    void mergeFormat(const QTextCharFormat &format);
    void followCaret();
    void indent(int delta);

    QTextEdit &m_editor;
    app::Prompter &m_prompter;
    QAction *m_bold = nullptr;
    QAction *m_italic = nullptr;
    QAction *m_underline = nullptr;
    QFontComboBox *m_font = nullptr;
    QComboBox *m_size = nullptr;
};

} // namespace zuva::docs
