/*
 * Edits a parameter block through one page per tab and moves it between the station record, the
 * controls and files. Incoming bytes are decoded and given to showBlock, which keeps the block in
 * m_block and fills the pages. On saving, readBlock lays the pages' entries over a copy of
 * m_block, and the result is encoded and written. The operator presets only fill three line edits
 * on the work page, so their values take the same way out as typed ones.
 */
#include "ui/station/parameditor.h"

#include "core/app/prijemparam.h"
#include "core/station/paramfile.h"
#include "core/station/parampresets.h"
#include "ui/app/prompter.h"
#include "ui/app/saveoutcome.h"
#include "ui/station/paramtabpage.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>

namespace zuva::station {

namespace {

constexpr int kHelpTopicBase = 40;

QString editorTitle()
{
    return QStringLiteral("Parametri stanice");
}

} // namespace

ParamEditor::ParamEditor(const app::StationLinkSettings &link, app::Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_link(link)
    , m_prompter(prompter)
    , m_heading(new QLabel(this))
    , m_tabs(new QTabWidget(this))
    , m_presets(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("TForm_param"));
    setWindowTitle(editorTitle() + u' ');
    // The default chooser can be replaced through setFileChooser. An empty string stands for
    // cancel, and both callers stop on it.
    m_chooser = [this](bool save) {
        QFileDialog d(this, save ? paramFileSaveTitle() : paramFileOpenTitle());
        d.setNameFilter(paramFileFilters());
        d.setDefaultSuffix(paramFileDefaultSuffix());
        d.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        d.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        return d.exec() == QDialog::Accepted ? d.selectedFiles().value(0) : QString();
    };

    auto *top = new QVBoxLayout(this);
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    top->addWidget(m_heading);
    for (int t = 0; t < ParamTabCount; ++t) {
        // The page is made without a parent because the scroll area takes ownership of it in
        // setWidget.
        auto *page = new ParamTabPage(ParamTab(t));
        m_pages[size_t(t)] = page;
        auto *scroll = new QScrollArea(m_tabs);
        scroll->setWidget(page);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        m_tabs->addTab(scroll, paramTabTitle(ParamTab(t)));
    }
    top->addWidget(m_tabs, 1);
    const auto headingFor = [this](int index) { m_heading->setText(paramTabHeading(ParamTab(index))); };
    connect(m_tabs, &QTabWidget::currentChanged, this, headingFor);
    // Adding the first tab already changed the current index, before the connection above existed,
    // so the first heading is set by hand.
    headingFor(0);

    auto *presets = new QGroupBox(QStringLiteral(" GPRS operater "), this);
    auto *presetRow = new QVBoxLayout(presets);
    presetRow->setSpacing(1);
    for (int i = 0; i < EditorPresetCount; ++i) {
        auto *b = new QRadioButton(editorPresetText(EditorPreset(i)), presets);
        // The button id is the preset's number, which applyPreset casts back to EditorPreset.
        m_presets->addButton(b, i);
        presetRow->addWidget(b);
    }
    // idClicked comes from a click and not from setChecked, so clearing the buttons in showBlock
    // does not apply a preset.
    connect(m_presets, &QButtonGroup::idClicked, this, &ParamEditor::applyPreset);
    page(ParamTab::Work)->addToSideColumn(presets);

    auto *buttons = new QHBoxLayout;
    auto *load = new QPushButton(QStringLiteral("Učitaj iz datoteke"), this);
    auto *save = new QPushButton(QStringLiteral("Spremi u datoteku"), this);
    auto *help = new QPushButton(QStringLiteral("Pomoć"), this);
    auto *close = new QPushButton(QStringLiteral("Zatvori"), this);
    load->setObjectName(QStringLiteral("ucitaj"));
    save->setObjectName(QStringLiteral("spremi"));
    buttons->addWidget(load);
    buttons->addWidget(save);
    buttons->addStretch();
    buttons->addWidget(help);
    buttons->addWidget(close);
    top->addLayout(buttons);
    connect(load, &QPushButton::clicked, this, &ParamEditor::loadFromFile);
    connect(save, &QPushButton::clicked, this, &ParamEditor::saveToFile);
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpTopicBase + m_tabs->currentIndex()); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // A block of zero bytes gives the controls and m_block a defined content until a real block is
    // shown.
    showBlock(decodeParamBlock(QByteArray(ParamBlockSize, '\0')));
    resize(1180, 720);
}

ParamEditor::~ParamEditor() = default;

bool ParamEditor::openStored(const QString &eparam, bool isNull, const QString &stationName)
{
    const StoredParamBlock stored = paramBlockFromStored(eparam, isNull);
    if (!stored.error.isEmpty()) {
        // The box belongs to the parent window, as the editor itself need not be on screen yet.
        // Returning here leaves the block shown before untouched.
        m_prompter.tell(parentWidget(), editorTitle(), stored.error, QMessageBox::Critical);
        return false;
    }
    showBlock(decodeParamBlock(stored.bytes));
    setWindowTitle(editorTitle() + u' ' + stationName);
    m_tabs->setCurrentIndex(0);
    return true;
}

void ParamEditor::showBlock(const ParamBlock &block)
{
    m_block = block;
    for (ParamTabPage *p : m_pages)
        p->showBlock(block);
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while the buttons are cleared. A newly shown block thus starts with no preset marked.
    m_presets->setExclusive(false);
    for (QAbstractButton *b : m_presets->buttons())
        b->setChecked(false);
    m_presets->setExclusive(true);
}

bool ParamEditor::readBlock(ParamBlock *block, QString *error) const
{
    // Starting from the shown block keeps what no control covers. The work is done on a copy
    // because a page may change it partly before refusing an entry; the caller's block is assigned
    // only when every page has accepted.
    ParamBlock b = m_block;
    for (ParamTabPage *p : m_pages) {
        const QString why = p->readInto(b);
        if (!why.isEmpty()) {
            *error = why;
            return false;
        }
    }
    *block = b;
    return true;
}

void ParamEditor::applyPreset(int preset)
{
    ParamTabPage *work = page(ParamTab::Work);
    // The version as entered decides the form, as saving does.
    ParamBlock version = m_block;
    // The system page is read into a scratch copy just to learn the version. If it refuses an
    // entry, the version of the loaded block is used and no message appears here; saving will
    // report the entry.
    const QString versionError = page(ParamTab::System)->readInto(version);
    const int v = versionError.isEmpty() ? version.version : m_block.version;
    const EditorGprsValues values = editorPresetValues(EditorPreset(preset), v, m_link);
    // Only the edits change. m_block stays as loaded, and the new values are checked when
    // readBlock next runs.
    work->lineEdit(QStringLiteral("gprs_apn"))->setText(values.apn);
    work->lineEdit(QStringLiteral("gprs_user"))->setText(values.user);
    work->lineEdit(QStringLiteral("gprs_password"))->setText(values.password);
}

void ParamEditor::saveToFile()
{
    ParamBlock block;
    QString error;
    // Entries are checked before the file dialog opens, so nobody picks a file for a block that
    // cannot be saved.
    if (!readBlock(&block, &error)) {
        m_prompter.tell(this, paramFileSaveTitle(), error, QMessageBox::Warning);
        return;
    }
    const QString path = m_chooser(true);
    if (path.isEmpty())
        return;
    const QString failed = saveParamFile(path, encodeParamBlock(block, m_link.smsHeaderNumber));
    if (!failed.isEmpty()) {
        app::tellSaveFailed(m_prompter, this, paramFileSaveTitle(), path, failed);
        return;
    }
    emit message(QStringLiteral("Parametri stanice spremljeni u ") + path);
    app::offerSavedFolder(m_prompter, this, paramFileSaveTitle(), path);
}

void ParamEditor::loadFromFile()
{
    const QString path = m_chooser(false);
    if (path.isEmpty())
        return;
    const LoadedParamBlock loaded = loadParamFile(path);
    if (!loaded.error.isEmpty()) {
        m_prompter.tell(this, paramFileOpenTitle(), loaded.error, QMessageBox::Warning);
        return;
    }
    // The controls are replaced only after the file has been read without error, so a cancelled or
    // failed load keeps the current entries.
    showBlock(decodeParamBlock(loaded.bytes));
}

} // namespace zuva::station
