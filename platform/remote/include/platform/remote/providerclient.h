#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "platform/data/provider.h"
#include "platform/wire/message.h"

namespace platform {
class BinMessage;
class HttpChannel;
} // namespace platform

namespace platform::remote {

// The provider side of the table engine over the wire: opens and applies go as calls of the
// remote data module `module` on the session's message and channel, so they travel with the
// session's client identifier and their transfer progress reaches the channel's progress
// event. Failures are thrown as the message raises them: TransportError, ServerException
// (a refused condition, a server limit), CallAborted after the message's server-exception
// handler restored the session (the open or apply did not happen).
class ProviderClient : public data::Provider
{
public:
    ProviderClient(BinMessage &message, HttpChannel &channel, QString module = {});

    const QString &module() const { return m_module; }
    void setModule(const QString &module) { m_module = module; }

    data::OpenResult open(const data::OpenRequest &request) override;
    data::ApplyResult apply(const data::ApplyRequest &request) override;

    // The columns of an open answer as last read, with the bytes they were read from: a
    // provider describes its columns alike on every open, and a description that comes again
    // is not read again.
    struct KnownColumns {
        std::vector<std::uint8_t> bytes;
        std::vector<data::ColumnDef> columns;
    };

private:
    BinMessage &m_message;
    HttpChannel &m_channel;
    QString m_module;
    std::map<QString, KnownColumns> m_columns; // by provider
};

// The packets by themselves, for tests and benchmarks that look at the bytes. The rows of an
// open answer come as WireValues, or packed as the table engine stores them (what the
// provider client hands the data set: a long list then skips the WireValues).
enum class RowForm { Values, Packed };
wire::Bytes encodeOpenParams(const std::vector<data::ParamData> &params);
// With `known`, columns described by the same bytes as those kept there are taken from it,
// and others are kept there once read.
data::OpenResult decodeOpenResult(std::span<const std::uint8_t> packet, RowForm form = RowForm::Values,
                                  ProviderClient::KnownColumns *known = nullptr);
wire::Bytes encodeDelta(const std::vector<data::DeltaRow> &delta);
data::ApplyResult decodeApplyResult(std::span<const std::uint8_t> packet);

} // namespace platform::remote
