#pragma once

#include "core/station/paramblock.h"
#include "core/station/paramfields.h"

#include <QDialog>

#include <array>
#include <functional>

class QButtonGroup;
class QLabel;
class QPushButton;
class QTabWidget;

namespace zuva::app {
class Prompter;
struct StationLinkSettings;
} // namespace zuva::app

namespace zuva::station {

class ParamTabPage;

// The parameter editor "Parametri stanice …" (TForm_param): the logger's 768-byte parameter block
// on three tabs, loaded from the station record or a file and saved to a ".EEP"/".BIN" file with
// the fixed fields and a fresh checksum. It never writes to the database or to a station.
class ParamEditor final : public QDialog
{
    Q_OBJECT

public:
    ParamEditor(const app::StationLinkSettings &link, app::Prompter &prompter, QWidget *parent = nullptr);
    ~ParamEditor() override;

    // The file dialogs (tests answer with a path; empty means cancelled).
    using FileChooser = std::function<QString(bool save)>;
    void setFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }

    // The station record's "eparam": false (after a box saying why) when there is no usable block;
    // otherwise the editor is filled and captioned for the station, ready to be shown.
    bool openStored(const QString &eparam, bool isNull, const QString &stationName);
    // ShowParamBlock and ReadParamBlock: the controls from a block, and a block from the controls
    // (false with the refused entry's message).
    void showBlock(const ParamBlock &block);
    bool readBlock(ParamBlock *block, QString *error) const;

    // "Spremi u datoteku" and "Učitaj iz datoteke".
    void saveToFile();
    void loadFromFile();

    ParamTabPage *page(ParamTab tab) const { return m_pages[size_t(tab)]; }
    QTabWidget *tabs() const { return m_tabs; }
    QLabel *heading() const { return m_heading; }
    QButtonGroup *presetGroup() const { return m_presets; }
    const ParamBlock &loadedBlock() const { return m_block; }

signals:
    // "Pomoć": documentation topic 40 + tab index.
    void helpRequested(int topic);
    // The saved file, for the message panel.
    void message(const QString &text);

private:
    void applyPreset(int preset);

    const app::StationLinkSettings &m_link;
    app::Prompter &m_prompter;
    FileChooser m_chooser;
    ParamBlock m_block;
    QLabel *m_heading;
    QTabWidget *m_tabs;
    std::array<ParamTabPage *, ParamTabCount> m_pages {};
    QButtonGroup *m_presets;
};

} // namespace zuva::station
