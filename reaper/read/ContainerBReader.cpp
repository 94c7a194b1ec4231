#include "reaper/read/ContainerBReader.hpp"

#include <string>
#include <vector>

#include "core/files/PlatformFileIO.hpp"
#include "core/log/ConversionCancellationToken.hpp"
#include "platform/text/Text.hpp"
#include "reaper/read/RPPBlockWalker.hpp"
#include "reaper/read/RPPInputValidation.hpp"
#include "reaper/read/RPPLineCursor.hpp"
#include "reaper/read/RPPProjectSettingsReader.hpp"
#include "reaper/read/RPPSourceIdentity.hpp"
#include "reaper/read/RPPTokenizer.hpp"

namespace mavrelund::ContainerBReader {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view projectHeader = "<REAPER_PROJECT";

void requireUTF8(std::string_view text) {
    if (!Text::isValidUTF8(text))
        throw ReadError::invalidTextEncoding();
}

RPPProject checkedParse(std::string_view text, const ConversionCancellationToken* cancellation) {
    RPPProject project = parseLines(text, cancellation);
    checkCancelled(cancellation);
    RPPInputValidation::validate(project);
    return project;
}

}  // namespace

RPPProject parseContentsOf(const std::filesystem::path& file,
                           const ConversionCancellationToken* cancellation) {
    checkCancelled(cancellation);
    const Bytes bytes = PlatformFileIO::readAll(file);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    requireUTF8(text);
    checkCancelled(cancellation);
    return checkedParse(text, cancellation);
}

RPPProject parse(std::string_view text, const ConversionCancellationToken* cancellation) {
    // Text handed over in memory is checked as well: nothing downstream expects broken UTF-8.
    requireUTF8(text);
    return checkedParse(text, cancellation);
}

RPPProject parseUnchecked(std::string_view text) {
    try {
        return parseLines(text, nullptr);
    } catch (const ReadError&) {
        return RPPProject();
    }
}

RPPProject parseLines(std::string_view text, const ConversionCancellationToken* cancellation) {
    if (text.starts_with(byteOrderMark))
        text.remove_prefix(byteOrderMark.size());
    RPPLineCursor cursor(text, cancellation);
    RPPProject project;
    bool foundHeader = false;
    std::string_view header;
    while (!cursor.atEnd()) {
        const std::string_view line = cursor.takeLine();
        if (!line.starts_with(projectHeader))
            continue;
        const std::vector<std::string_view> tokens = tokenize(line);
        if (tokens.size() >= 3)
            project.reaperVersion = std::string(tokens[2]);
        foundHeader = true;
        header = line;
        break;
    }
    // Text without a header is not a project; reading it as an empty one would hide the fault.
    if (!foundHeader)
        throw ReadError::missingProjectHeader();
    // A text cut off while saving or copying reads as far as it goes; the cut is recorded so
    // that the loss of the rest is reported instead of passing as a clean read.
    project.unclosedBlock = RPPBlockWalker::unclosedBlock(cursor, text, header);
    parseProject(cursor, project);
    assignSourceIdentities(project, cancellation);
    return project;
}

}  // namespace mavrelund::ContainerBReader
