#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace zuva::data {
class TZUVA_DM;
}

namespace zuva::files {

// What the exports need of the receiving centre's service in remote mode: one block request and
// its reply as the bytes that came over the link (Windows-1250 texts; the table XML is UTF-8).
class ExportLink
{
public:
    virtual ~ExportLink();
    // nullopt when no reply came; *error then says why when that is known.
    virtual std::optional<QByteArray> request(const QByteArray &request, const QByteArray &headerKeyword,
                                              QString *error) = 0;
};

// Through the data module's byte request (its busy wrapper included, and its care that a
// disconnect waits until the request is over), so the files are the bytes the service sent.
class DataModuleExportLink final : public ExportLink
{
public:
    explicit DataModuleExportLink(data::TZUVA_DM &dm) : m_dm(dm) {}
    std::optional<QByteArray> request(const QByteArray &request, const QByteArray &headerKeyword,
                                      QString *error) override;

private:
    data::TZUVA_DM &m_dm;
};

} // namespace zuva::files
