#pragma once

#include <QWidget>

#include <functional>

class QButtonGroup;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zuva::data {
class TZUVA_DM;
}

namespace zuva::monitoring {

// The page "Prijemni servis" (remote mode only): the service's answers to diagnostic requests and
// its unsolicited messages, the connection log, and the download of a file from its data folder.
class ServiceConsolePage final : public QWidget
{
    Q_OBJECT

public:
    explicit ServiceConsolePage(data::TZUVA_DM &dm, QWidget *parent = nullptr);
    ~ServiceConsolePage() override;

    // The station "Test direktne veze" addresses (XVD_SIFRA of the current latest-data row; -1 none),
    // and the folder downloads go to.
    void setStationSource(std::function<qint64()> station) { m_station = std::move(station); }
    void setDownloadFolder(std::function<QString()> folder) { m_folder = std::move(folder); }

    // The main window's clock moves the service client's lists here.
    void appendMessages(const QStringList &lines);
    void appendLog(const QStringList &lines);
    QStringList messageLines() const;

    QPlainTextEdit *messages() const { return m_messages; }
    QPlainTextEdit *log() const { return m_log; }
    QLineEdit *fileName() const { return m_file; }
    QButtonGroup *directCommands() const { return m_commands; }
    QPushButton *button(const QString &text) const;

private:
    void buildUi();
    void download();

    data::TZUVA_DM &m_dm;
    std::function<qint64()> m_station;
    std::function<QString()> m_folder;
    QPlainTextEdit *m_messages = nullptr;
    QPlainTextEdit *m_log = nullptr;
    QLineEdit *m_file = nullptr;
    QButtonGroup *m_commands = nullptr;
    QList<QPushButton *> m_buttons;
};

} // namespace zuva::monitoring
