#pragma once

#include "core/docs/helptopics.h"

#include <QFont>
#include <QMainWindow>

#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QTextEdit;
class QToolBar;

namespace zuva::app {
class Prompter;
}
namespace zuva::data {
class TZUVA_DM;
}

namespace zuva::docs {

class FormatToolBar;
class SafeTextDocument;

// The documentation window (TForm_rvedit): the shared help document of a topic and the user's own
// note on it, both rich text kept in DOKUMENTACIJA. The help document is read-only unless the
// program was started with the help-editing switch; the note is always the user's to edit.
// Documents are also printed, saved to files and loaded from them. Modeless; it lives as long as
// the main window. Which rows it shows and how they are saved is decided in core/docs.
class DocumentationWindow final : public QMainWindow
{
    Q_OBJECT

public:
    DocumentationWindow(data::TZUVA_DM &dm, app::Prompter &prompter, bool helpEditing, QWidget *parent = nullptr);
    ~DocumentationWindow() override;

    // A "Pomoć" button: closes the window when it is shown, prepares the topic's two documents,
    // shows the help document.
    void showTopic(int topic, int userCode);
    // The topic's documents prepared and the help document loaded, the window left as it is (help
    // document 0 after the login).
    void prepareTopic(int topic, int userCode);

    // LoadDocument: the editor filled from the shown set's row.
    void loadDocument();
    // SaveDocument: after the question, the document and title written into the shown row. True
    // when a save was attempted.
    bool saveDocument();
    // The switch item: the other document of the topic.
    void switchDocument();
    // "Novo": an empty document, without asking.
    void newDocument();
    // The file chosen in "Učitaj iz datoteke" / "Spremi u datoteku".
    bool loadFromFile(const QString &path);
    bool saveToFile(const QString &path);
    // Printing on a prepared printer (its page range); the number of pages printed.
    int print(QPrinter &printer);
    int pageCount(QPrinter &printer);

    int topic() const { return m_topic; }
    std::optional<DocumentKind> shownKind() const { return m_kind; }
    bool isModified() const { return m_modified; }
    QTextEdit *editor() const { return m_editor; }
    QLineEdit *titleField() const { return m_title; }
    SafeTextDocument *document() const { return m_document; }
    FormatToolBar *formatBar() const { return m_formatBar; }
    QToolBar *documentBar() const { return m_documentBar; }
    QMenu *editMenu() const { return m_editMenu; }
    QAction *switchAction() const { return m_switch; }
    QAction *saveToDatabaseAction() const { return m_saveDb; }
    QAction *openAction() const { return m_open; }
    QAction *newAction() const { return m_new; }
    QString stateText() const;
    QString styleText() const;
    QString kindPanelText() const;
    QString lastFile() const { return m_lastFile; }

signals:
    // Failures of a save for the main window's message panel.
    void message(const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void buildToolBar();
    void applyRights();
    void setState(const QString &text);
    void showUnavailable();
    void markModified();
    void chooseAndLoad();
    void chooseAndSave();
    void printWithDialog();
    void printPreview();
    void setContent(const QString &text);

    data::TZUVA_DM &m_dm;
    app::Prompter &m_prompter;
    const bool m_helpEditing;
    int m_topic = -1;
    std::optional<DocumentKind> m_kind;
    bool m_modified = false;
    bool m_filling = false; // the program itself changes the editor or the title
    QString m_lastFile;
    QString m_unavailable; // why the topic could not be read; empty when it was
    QFont m_titleFont;

    SafeTextDocument *m_document = nullptr;
    QTextEdit *m_editor = nullptr;
    QLineEdit *m_title = nullptr;
    QToolBar *m_documentBar = nullptr;
    FormatToolBar *m_formatBar = nullptr;
    QMenu *m_editMenu = nullptr;
    QAction *m_switch = nullptr;
    QAction *m_new = nullptr;
    QAction *m_open = nullptr;
    QAction *m_saveDb = nullptr;
    QLabel *m_state = nullptr;
    QLabel *m_style = nullptr;
    QLabel *m_kindLabel = nullptr;
};

} // namespace zuva::docs
