#include "core/files/PlatformFileError.hpp"

#include "core/files/PlatformAtomicReplace.hpp"
#include "core/files/PlatformFileIO.hpp"
#include "core/files/PlatformFileSystem.hpp"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace mavrelund {

namespace {

std::string codeText(PlatformFileError::Code code) {
    using Code = PlatformFileError::Code;
    switch (code) {
        case Code::readNoPermission:
            return "The file could not be read because you do not have permission to read it.";
        case Code::readNoSuchFile:
            return "The file could not be found.";
        case Code::readUnknown:
            return "The file could not be read.";
        case Code::readCorruptFile:
            return "The file could not be opened because it is not in the correct format.";
        case Code::writeUnknown:
            return "The file could not be written.";
        case Code::writeNoPermission:
            return "The file could not be written because you do not have permission.";
        case Code::writeInvalidFileName:
            return "The file could not be written because its name is invalid.";
        case Code::writeFileExists:
            return "The file could not be written because an item with the same name already "
                   "exists.";
        case Code::writeInapplicableStringEncoding:
            return "The file could not be written because its name cannot be encoded.";
        case Code::writeUnsupportedScheme:
            return "The file could not be written because its location is not supported.";
        case Code::writeOutOfSpace:
            return "The file could not be written because there is not enough space.";
        case Code::writeVolumeReadOnly:
            return "The file could not be written because the volume is read only.";
    }
    return {};
}

std::string errorText(PlatformFileError::Code code, const std::string& path) {
    std::string text = codeText(code);
    if (!path.empty())
        text += " (" + path + ")";
    return text;
}

}  // namespace

PlatformFileError::PlatformFileError(Code code, std::string path)
    : Error(errorText(code, path)), code_(code), path_(std::move(path)) {}

PlatformFileError::Code PlatformFileError::fromErrorNumber(Direction direction, int errorNumber) {
    if (errorNumber == ENOENT || errorNumber == ENOTDIR)
        return Code::readNoSuchFile;
    if (direction == Direction::read) {
        if (errorNumber == EACCES || errorNumber == EPERM)
            return Code::readNoPermission;
        return Code::readUnknown;
    }
    switch (errorNumber) {
        case EACCES:
        case EPERM:
            return Code::writeNoPermission;
        case ENAMETOOLONG:
            return Code::writeInvalidFileName;
        case EEXIST:
        case ENOTEMPTY:
            return Code::writeFileExists;
        case EILSEQ:
            return Code::writeInapplicableStringEncoding;
        case ENOSPC:
        case EDQUOT:
            return Code::writeOutOfSpace;
        case EROFS:
            return Code::writeVolumeReadOnly;
        default:
            return Code::writeUnknown;
    }
}

std::optional<PlatformFileError::Code> PlatformFileError::codeOf(const std::exception& error) {
    if (const auto* own = dynamic_cast<const PlatformFileError*>(&error))
        return own->code();
    if (const auto* io = dynamic_cast<const PlatformFileIO::Failure*>(&error))
        return io->code();
    if (const auto* system = dynamic_cast<const PlatformFileSystem::Failure*>(&error))
        return system->code();
    if (const auto* replace = dynamic_cast<const PlatformAtomicReplace::Failure*>(&error))
        return replace->code();
    if (const auto* standard = dynamic_cast<const std::filesystem::filesystem_error*>(&error)) {
        const std::error_code& code = standard->code();
        const bool isErrno =
            code.category() == std::generic_category() || code.category() == std::system_category();
        return fromErrorNumber(Direction::write, isErrno ? code.value() : 0);
    }
    return std::nullopt;
}

}  // namespace mavrelund
