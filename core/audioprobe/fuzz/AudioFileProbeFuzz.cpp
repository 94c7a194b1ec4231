// Feeds arbitrary bytes to the audio file probe. The first byte chooses the file shape:
// mostly the rest of the input is the whole file; when its low four bits are 0001, the file
// is the input's head, then a run of 0xFF filler bytes of a length the input gives (up to
// about 4.7 MiB), then the input's tail, so that the growing header reads and the tail search
// of large files are reached too. The filler reads as chunks of the largest size, so the
// walks jump over it instead of stepping through it 8 bytes at a time (the unit tests cover
// such long walks); large files are still slow to fill, hence rare.
// Anything but the probe's own failure escaping is a finding.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/audioprobe/AudioFileHandle.hpp"
#include "core/audioprobe/AudioFileProbe.hpp"

namespace {

using mavrelund::Bytes;

class GapHandle final : public mavrelund::AudioFileHandle {
  public:
    GapHandle(std::span<const std::uint8_t> head, std::uint64_t gap,
              std::span<const std::uint8_t> tail)
        : head_(head), gap_(gap), tail_(tail) {}

    std::optional<Bytes> read(std::size_t count) override {
        const std::uint64_t size = this->size();
        Bytes out;
        if (position_ >= size)
            return out;
        const std::uint64_t end = position_ + std::min<std::uint64_t>(count, size - position_);
        out.resize(static_cast<std::size_t>(end - position_), 0xFF);
        // The head, then filler (already there), then the tail, each where it overlaps.
        const std::uint64_t tailStart = head_.size() + gap_;
        for (std::uint64_t at = position_; at < std::min<std::uint64_t>(end, head_.size()); ++at) {
            out[at - position_] = head_[at];
        }
        for (std::uint64_t at = std::max(position_, tailStart); at < end; ++at) {
            out[at - position_] = tail_[at - tailStart];
        }
        position_ = end;
        return out;
    }
    bool seek(std::uint64_t offset) override {
        position_ = offset;
        return true;
    }
    std::optional<std::uint64_t> seekToEnd() override {
        position_ = size();
        return position_;
    }

  private:
    std::uint64_t size() const { return head_.size() + gap_ + tail_.size(); }

    std::span<const std::uint8_t> head_;
    std::uint64_t gap_;
    std::span<const std::uint8_t> tail_;
    std::uint64_t position_ = 0;
};

void probe(mavrelund::AudioFileHandle& handle) {
    try {
        mavrelund::AudioFileProbe::readInfo("fuzz.wav", handle);
    } catch (const mavrelund::AudioFileProbe::ProbeError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::span<const std::uint8_t> input(data + 1, size - 1);
    if ((data[0] & 15) != 1 || input.size() < 4) {
        mavrelund::MemoryAudioFileHandle handle(input);
        probe(handle);
        mavrelund::AudioFileProbe::identityFields(input);
        mavrelund::AudioFileProbe::bwfTimeReference(input);
        return 0;
    }
    const std::size_t split = (input[0] | (input[1] << 8)) % input.size();
    const std::uint64_t gap = static_cast<std::uint64_t>(input[2] | (input[3] << 8)) * 72;
    const auto body = input.subspan(4);
    const std::size_t cut = std::min(split, body.size());
    GapHandle handle(body.first(cut), gap, body.subspan(cut));
    probe(handle);
    return 0;
}
