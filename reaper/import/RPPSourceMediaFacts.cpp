#include "reaper/import/RPPSourceMediaFacts.hpp"

#include "core/model/QVXMIDISource.hpp"
#include "core/model/QVXPoolFile.hpp"
#include "platform/text/Hex.hpp"
#include "reaper/import/RPPPoolAudioFacts.hpp"
#include "reaper/read/RPPProject.hpp"

namespace mavrelund::RPPToQVXAdapter {

namespace {

const QVXPoolFile* fileAt(const std::vector<QVXPoolFile>& pool, std::optional<std::int64_t> index) {
    if (!index || *index < 0 || *index >= static_cast<std::int64_t>(pool.size()))
        return nullptr;
    return &pool[static_cast<std::size_t>(*index)];
}

}  // namespace

std::optional<std::int64_t> poolFileLengthInSamples(const QVXPoolFile& file) {
    // The rule and its validity checks are those of the pool audio facts: a fresh probe
    // counts only with a rate, channels, at least 8 bits and a length of 0 or more.
    return poolFileLengthSamples(file);
}

std::optional<std::int64_t> poolFileLength(const std::vector<QVXPoolFile>& pool,
                                           std::optional<std::int64_t> index) {
    const QVXPoolFile* file = fileAt(pool, index);
    return file ? poolFileLengthInSamples(*file) : std::nullopt;
}

std::optional<std::string> poolFileName(const std::vector<QVXPoolFile>& pool,
                                        std::optional<std::int64_t> index) {
    const QVXPoolFile* file = fileAt(pool, index);
    return file ? file->name : std::nullopt;
}

std::optional<std::int64_t> poolFileSampleRate(const std::vector<QVXPoolFile>& pool,
                                               std::optional<std::int64_t> index) {
    const QVXPoolFile* file = fileAt(pool, index);
    return file ? poolFileSampleRate(*file) : std::nullopt;
}

std::vector<std::string> referencedMIDISourceIDs(const std::vector<RPPItem>& items) {
    std::vector<std::string> ids;
    for (const auto& item : items)
        if (item.isMIDI && !item.midiSourceID.empty())
            ids.push_back(item.midiSourceID);
    return ids;
}

std::vector<QVXMIDISource> referencedMIDISources(const std::vector<QVXMIDISource>& sources,
                                                 const std::set<std::string>& ids) {
    std::vector<QVXMIDISource> used;
    for (const auto& source : sources)
        if (ids.contains(source.id))
            used.push_back(source);
    return used;
}

std::vector<QVXMIDISource> usedMIDISources(const RPPProject& project,
                                           const std::vector<QVXMIDISource>& candidates) {
    std::vector<RPPItem> items;
    for (const auto& track : project.tracks)
        items.insert(items.end(), track.items.begin(), track.items.end());
    for (const auto& retained : project.retainedItems)
        items.push_back(retained.item);
    const auto ids = referencedMIDISourceIDs(items);
    return referencedMIDISources(candidates, std::set<std::string>(ids.begin(), ids.end()));
}

std::string hexDigest(const Sha256Digest& digest) {
    return Hex::encode(digest);
}

void updateDigest(Sha256& state, std::span<const std::uint8_t> bytes) {
    if (!bytes.empty())
        state.update(bytes);
}

}  // namespace mavrelund::RPPToQVXAdapter
