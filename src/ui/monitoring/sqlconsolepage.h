#pragma once

#include <QWidget>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace zuva::app {
class Prompter;
}
namespace zuva::data {
class TZUVA_DM;
}

namespace zuva::monitoring {

class ConsoleGridModel;

// The page "SQL": an administrator's query shown in the grid, or a statement run after two
// warnings, and the result saved as a CSV, HTML or XML file.
class SqlConsolePage final : public QWidget
{
    Q_OBJECT

public:
    SqlConsolePage(data::TZUVA_DM &dm, app::Prompter &prompter, QWidget *parent = nullptr);
    ~SqlConsolePage() override;

    void setAdministrator(std::function<bool()> administrator) { m_administrator = std::move(administrator); }
    // Where "Spremi u datoteku" saves (a save dialog unless a test says otherwise); the argument is
    // the chosen type's index, an empty answer cancels.
    void setSavePathChooser(std::function<QString(int type)> chooser) { m_choosePath = std::move(chooser); }

    // The window was shown or the page left: messages cleared, save controls hidden.
    void reset();
    void hideSaveControls(); // another page was chosen
    void runQuery();     // "SQL upit"
    void runStatement(); // "Izvrši SQL"
    void save();         // "Spremi u datoteku"

    QPlainTextEdit *editor() const { return m_editor; }
    QPlainTextEdit *messages() const { return m_messages; }
    QTableView *grid() const { return m_grid; }
    QPushButton *queryButton() const { return m_query; }
    QPushButton *execButton() const { return m_exec; }
    QPushButton *saveButton() const { return m_save; }
    QGroupBox *fileTypeBox() const { return m_typeBox; }
    QButtonGroup *fileTypes() const { return m_types; }
    QCheckBox *memoBox() const { return m_memo; }

private:
    void buildUi();
    void startRun();
    void appendMessages(const QStringList &lines);

    data::TZUVA_DM &m_dm;
    app::Prompter &m_prompter;
    std::function<bool()> m_administrator;
    std::function<QString(int)> m_choosePath;
    QPlainTextEdit *m_editor = nullptr;
    QPlainTextEdit *m_messages = nullptr;
    QTableView *m_grid = nullptr;
    ConsoleGridModel *m_model = nullptr;
    QPushButton *m_query = nullptr;
    QPushButton *m_exec = nullptr;
    QPushButton *m_save = nullptr;
    QGroupBox *m_typeBox = nullptr;
    QButtonGroup *m_types = nullptr;
    QCheckBox *m_memo = nullptr;
};

} // namespace zuva::monitoring
