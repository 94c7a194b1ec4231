#include "core/writeridentity/WriterIdentityMint.hpp"

#include "core/files/PlatformRandom.hpp"

#include <filesystem>
#include <limits>

namespace mavrelund {
namespace {

thread_local std::shared_ptr<WriterIdentityMint> boundMint;

}  // namespace

WriterIdentityMintError::WriterIdentityMintError(Case errorCase, const std::string& text,
                                                 std::int64_t count)
    : Error(text), case_(errorCase), count_(count) {}

WriterIdentityMintError WriterIdentityMintError::negativeCount(std::int64_t count) {
    return WriterIdentityMintError(
        Case::negativeCount,
        "Writer identity draw count must not be negative (" + std::to_string(count) + ").", count);
}

WriterIdentityMintError WriterIdentityMintError::counterExhausted() {
    return WriterIdentityMintError(Case::counterExhausted, "Writer identity stream is exhausted.",
                                   0);
}

WriterIdentityMint::WriterIdentityMint(Bytes seed) : seed_(std::move(seed)) {}

std::string WriterIdentityMint::standardizedPath(std::string_view path) {
    std::filesystem::path result(path);
    if (result.is_relative())
        result = std::filesystem::current_path() / result;
    std::string text = result.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

void WriterIdentityMint::feedSeedPrefix(Sha256& state, std::string_view identityNamespace,
                                        const std::optional<std::string>& outputPath) {
    static constexpr std::uint8_t separator[1] = {0};
    state.update(identityNamespace);
    state.update(separator);
    if (outputPath)
        state.update(standardizedPath(*outputPath));
    state.update(separator);
}

std::uint64_t WriterIdentityMint::counter() const {
    std::lock_guard lock(mutex_);
    return counter_;
}

std::size_t WriterIdentityMint::bufferedByteCount() const {
    std::lock_guard lock(mutex_);
    return buffer_.size();
}

Bytes WriterIdentityMint::draw(std::int64_t count) {
    if (count < 0)
        throw WriterIdentityMintError::negativeCount(count);
    const std::size_t wanted = static_cast<std::size_t>(count);
    std::lock_guard lock(mutex_);
    while (buffer_.size() < wanted) {
        if (counter_ == std::numeric_limits<std::uint64_t>::max())
            throw WriterIdentityMintError::counterExhausted();
        Sha256 block;
        block.update(seed_);
        std::uint8_t index[8];
        for (int i = 0; i < 8; ++i)
            index[i] = static_cast<std::uint8_t>(counter_ >> (56 - 8 * i));
        block.update(index);
        const Sha256Digest digest = block.finish();
        buffer_.insert(buffer_.end(), digest.begin(), digest.end());
        ++counter_;
    }
    Bytes result(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(wanted));
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(wanted));
    return result;
}

std::shared_ptr<WriterIdentityMint> WriterIdentityMint::current() {
    return boundMint;
}

WriterIdentityMint::Binding::Binding(std::shared_ptr<WriterIdentityMint> mint)
    : previous_(std::exchange(boundMint, std::move(mint))) {}

WriterIdentityMint::Binding::~Binding() {
    boundMint = std::move(previous_);
}

Bytes WriterIdentityMint::identity(std::int64_t count) {
    if (count < 0)
        throw WriterIdentityMintError::negativeCount(count);
    if (const std::shared_ptr<WriterIdentityMint> mint = current())
        return mint->draw(count);
    return PlatformRandom::bytes(count);
}

std::array<std::uint8_t, 16> WriterIdentityMint::uuidBytes() {
    const Bytes bytes = identity(16);
    std::array<std::uint8_t, 16> result{};
    std::copy(bytes.begin(), bytes.end(), result.begin());
    result[6] = static_cast<std::uint8_t>((result[6] & 0x0F) | 0x40);
    result[8] = static_cast<std::uint8_t>((result[8] & 0x3F) | 0x80);
    return result;
}

std::string WriterIdentityMint::mintUUIDString() {
    static constexpr char digits[] = "0123456789ABCDEF";
    const std::array<std::uint8_t, 16> bytes = uuidBytes();
    std::string text = "{";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    text += '}';
    return text;
}

}  // namespace mavrelund
