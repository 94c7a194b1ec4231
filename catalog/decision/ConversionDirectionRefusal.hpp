#pragma once

#include "catalog/decision/DAWFormat.hpp"
#include "platform/EnumRaw.hpp"
#include "platform/Error.hpp"

#include <optional>
#include <string_view>

namespace mavrelund {

// Why a pair of session formats cannot be converted.
enum class ConversionDirectionRefusal { sameFormat, cubaseNuendo };
MAVRELUND_ENUM_RAW(ConversionDirectionRefusal,
                   {ConversionDirectionRefusal::sameFormat, "sameFormat"},
                   {ConversionDirectionRefusal::cubaseNuendo, "cubaseNuendo"})

// The refusal's message, as the command line reports it after the raw text and ": ".
std::string_view message(ConversionDirectionRefusal refusal);

// `sameFormat` for a format to itself, `cubaseNuendo` between .cpr and .npr, none for every
// other pair.
std::optional<ConversionDirectionRefusal> refusal(DAWFormat source, DAWFormat target);

// A refused pair, thrown by a caller that fails on it; its text is the refusal's message.
class ConversionDirectionRefusalError final : public Error {
  public:
    explicit ConversionDirectionRefusalError(ConversionDirectionRefusal refusal);
    ConversionDirectionRefusal refusal() const { return refusal_; }

  private:
    ConversionDirectionRefusal refusal_;
};

}  // namespace mavrelund
