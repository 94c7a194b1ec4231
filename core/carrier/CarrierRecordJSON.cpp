#include "core/carrier/CarrierRecordJSON.hpp"

namespace mavrelund::CarrierRecordJSON {

namespace {

std::string errorText(Error::Kind kind, const std::string& path) {
    switch (kind) {
        case Error::Kind::missingMember:
            return "Missing member at " + path;
        case Error::Kind::wrongType:
            return "Wrong JSON type at " + path;
    }
    return "Invalid record at " + path;
}

}  // namespace

Error::Error(Kind kind, std::string path)
    : mavrelund::Error(errorText(kind, path)), kind_(kind), path_(std::move(path)) {}

}  // namespace mavrelund::CarrierRecordJSON
