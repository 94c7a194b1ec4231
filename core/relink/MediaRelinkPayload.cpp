#include "core/relink/MediaRelinkPayload.hpp"

#include <string_view>
#include <system_error>
#include <unordered_set>
#include <utility>

#include "platform/json/JSONReader.hpp"
#include "platform/json/JSONValue.hpp"
#include "platform/json/JSONWriter.hpp"

namespace mavrelund::MediaRelinkPayload {

namespace {

constexpr std::string_view kTarget = "relink payload";
constexpr std::int64_t kVersion = 1;

[[noreturn]] void identityFailure(std::string diagnostic) {
    throw QVXMediaIdentityError(std::string(kTarget), {std::move(diagnostic)});
}

std::string describe(DecodeError::Case errorCase, const std::string& member) {
    const std::string where = member.empty() ? "the document" : "\"" + member + "\"";
    switch (errorCase) {
        case DecodeError::Case::missingMember:
            return "Relink payload is missing " + where + ".";
        case DecodeError::Case::wrongType:
            return "Relink payload has " + where + " of the wrong type.";
    }
    return "Relink payload is malformed.";
}

const JSONValue& member(const JSONObject& object, std::string_view key, const std::string& at) {
    const JSONValue* value = object.find(key);
    if (!value)
        throw DecodeError(DecodeError::Case::missingMember, at);
    return *value;
}

const std::string& stringMember(const JSONObject& object, std::string_view key,
                                const std::string& at) {
    const std::string* text = member(object, key, at).getString();
    if (!text)
        throw DecodeError(DecodeError::Case::wrongType, at);
    return *text;
}

// The document in its wire form; unknown members are ignored.
Wire readWire(std::span<const std::uint8_t> payload) {
    const JSONValue document = JSONReader::parse(
        std::string_view(reinterpret_cast<const char*>(payload.data()), payload.size()));
    const JSONObject* root = document.getObject();
    if (!root)
        throw DecodeError(DecodeError::Case::wrongType, "");

    Wire wire;
    const JSONNumber* version = member(*root, "version", "version").getNumber();
    const std::optional<std::int64_t> integer = version ? version->asInt64() : std::nullopt;
    if (!integer)
        throw DecodeError(DecodeError::Case::wrongType, "version");
    wire.version = *integer;

    const JSONArray* files = member(*root, "files", "files").getArray();
    if (!files)
        throw DecodeError(DecodeError::Case::wrongType, "files");
    wire.files.reserve(files->size());
    for (std::size_t i = 0; i < files->size(); ++i) {
        const std::string at = "files[" + std::to_string(i) + "]";
        const JSONObject* file = (*files)[i].getObject();
        if (!file)
            throw DecodeError(DecodeError::Case::wrongType, at);
        Entry entry;
        entry.path = stringMember(*file, "path", at + ".path");
        entry.sourcePoolID = stringMember(*file, "sourcePoolID", at + ".sourcePoolID");
        wire.files.push_back(std::move(entry));
    }
    return wire;
}

// A path as the file system takes it, relative ones against the current folder.
std::filesystem::path fileSystemPath(const std::string& text) {
    std::filesystem::path path(text);
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute;
}

}  // namespace

DecodeError::DecodeError(Case errorCase, std::string member)
    : Error(describe(errorCase, member)), case_(errorCase), member_(std::move(member)) {}

Bytes encode(const Choices& choices, const std::vector<PTXMissingFile>& missingFiles) {
    std::map<std::int64_t, std::vector<const PTXMissingFile*>> byID;
    for (const PTXMissingFile& file : missingFiles)
        byID[file.id].push_back(&file);

    JSONArray entries;
    std::unordered_set<QVXMediaIdentity> used;
    for (const auto& [id, chosen] : choices) {
        const auto group = byID.find(id);
        // An empty identity is missing too: the payload could not be read back.
        if (group == byID.end() || group->second.size() != 1 ||
            group->second.front()->sourceIdentity.rawValue.empty() ||
            !used.insert(group->second.front()->sourceIdentity).second) {
            identityFailure("missing, repeated or ambiguous selected source identity");
        }
        entries.push_back(JSONObject{
            {"path", chosen.string()},
            {"sourcePoolID", group->second.front()->sourceIdentity.rawValue},
        });
    }
    const JSONValue document = JSONObject{
        {"files", std::move(entries)},
        {"version", kVersion},
    };
    return JSONWriter::writeBytes(document, JSONWriteOptions{.pretty = false, .sortedKeys = true});
}

Replacements decode(std::span<const std::uint8_t> payload) {
    const Wire wire = readWire(payload);
    if (wire.version != kVersion)
        identityFailure("unknown relink payload version");

    Replacements replacements;
    for (const Entry& entry : wire.files) {
        // A NUL would cut the path short where the file system reads it: another file.
        const bool usablePath = !entry.path.empty() && entry.path.find('\0') == std::string::npos;
        auto identity = QVXMediaIdentity::fromRawValue(entry.sourcePoolID);
        if (!identity || !usablePath || replacements.contains(*identity)) {
            identityFailure("empty or repeated source identity or replacement path");
        }
        replacements.emplace(std::move(*identity), fileSystemPath(entry.path));
    }
    return replacements;
}

}  // namespace mavrelund::MediaRelinkPayload
