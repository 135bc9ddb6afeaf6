#pragma once

#include "core/datatable/hourlysource.h"

#include <QString>

#include <memory>

namespace zuva::files {
class SvAutoFiller;
}

namespace zuva::datatable {

// The automatic SV filling of the shown channels into the "Datoteke" folder, one channel at a time.
class SvFilesFilling final : public SvFilling
{
public:
    explicit SvFilesFilling(QString folder);
    ~SvFilesFilling() override;
    Q_DISABLE_COPY_MOVE(SvFilesFilling)

    bool begin(const Channel &channel, QString *error) override;
    bool write(qint64 time, double value, QString *error) override;
    bool end(QString *error) override;
    bool failedForChannelOnly() const override;

    int writtenFields() const { return m_written; }

private:
    QString m_folder;
    std::unique_ptr<files::SvAutoFiller> m_filler;
    int m_written = 0;
};

} // namespace zuva::datatable
