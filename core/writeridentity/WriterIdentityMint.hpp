#pragma once

#include "core/writeridentity/WriterIdentityDigest.hpp"
#include "platform/Bytes.hpp"
#include "platform/Error.hpp"
#include "platform/crypto/Sha256.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace mavrelund {

// A caller error of the mint: a negative draw count, or a stream drawn to its end.
class WriterIdentityMintError final : public Error {
  public:
    enum class Case { negativeCount, counterExhausted };

    static WriterIdentityMintError negativeCount(std::int64_t count);
    static WriterIdentityMintError counterExhausted();

    Case errorCase() const { return case_; }
    // negativeCount only.
    std::int64_t count() const { return count_; }

  private:
    WriterIdentityMintError(Case errorCase, const std::string& text, std::int64_t count);

    Case case_;
    std::int64_t count_;
};

// Makes the identifiers a writer embeds reproducible: converting the same input to the same
// output path yields the same identifiers on every run, while other inputs or paths yield
// unrelated ones. Identity bytes are the next bytes of a counter stream: block i is SHA-256 of
// the seed followed by i as 8 big-endian bytes.
//
// A writer binds its mint to the running thread for the whole write (`Binding`), and carries
// it into every worker it starts (`carrying`); code below draws through the static
// operations without seeing the mint, and gets fresh random bytes when none is bound.
class WriterIdentityMint final : public std::enable_shared_from_this<WriterIdentityMint> {
  public:
    explicit WriterIdentityMint(Bytes seed);

    // The seed is SHA-256 of the namespace and a 0 byte, the standardized output path and a 0
    // byte (only the 0 byte without a path), then the canonical identity stream of `value`
    // with `omitWhenEmpty` applying to its direct children.
    // The seeding constructor; the mint is shared by all code of one write.
    template <class T>
    static std::shared_ptr<WriterIdentityMint> seeded(std::string_view identityNamespace,
                                                      const std::optional<std::string>& outputPath,
                                                      const T& value,
                                                      const WriterIdentityLabelSet& omitWhenEmpty) {
        Sha256 state;
        feedSeedPrefix(state, identityNamespace, outputPath);
        writerIdentityDigestValue(value, state, omitWhenEmpty);
        const Sha256Digest digest = state.finish();
        return std::make_shared<WriterIdentityMint>(Bytes(digest.begin(), digest.end()));
    }

    // The absolute, textually resolved form of a path ("." and ".." resolved without following
    // links), without a trailing separator.
    static std::string standardizedPath(std::string_view path);

    const Bytes& seed() const { return seed_; }
    // The number of stream blocks computed so far, and the bytes computed but not handed out.
    std::uint64_t counter() const;
    std::size_t bufferedByteCount() const;

    // The next `count` bytes of the stream. Throws WriterIdentityMintError for a negative
    // count.
    Bytes draw(std::int64_t count);

    // The mint bound to the running thread, if any.
    static std::shared_ptr<WriterIdentityMint> current();

    // Binds a mint to the running thread for its lifetime and restores the previous binding
    // afterwards, also when the bound work throws.
    class Binding {
      public:
        explicit Binding(std::shared_ptr<WriterIdentityMint> mint);
        ~Binding();
        Binding(const Binding&) = delete;
        Binding& operator=(const Binding&) = delete;

      private:
        std::shared_ptr<WriterIdentityMint> previous_;
    };

    // Runs `operation` with `mint` bound and returns its result.
    template <class Operation>
    static decltype(auto) bindCurrent(std::shared_ptr<WriterIdentityMint> mint,
                                      Operation&& operation) {
        Binding binding(std::move(mint));
        return std::forward<Operation>(operation)();
    }

    // Wraps work that will run on another thread so that it sees the mint bound here, now.
    template <class Work>
    static auto carrying(Work work) {
        return [mint = current(), work = std::move(work)]() mutable -> decltype(auto) {
            Binding binding(mint);
            return work();
        };
    }

    // `count` bytes from the bound mint, or fresh random bytes when none is bound.
    static Bytes identity(std::int64_t count);
    // 16 identity bytes with the version 4 and RFC 4122 variant bits set.
    static std::array<std::uint8_t, 16> uuidBytes();
    // "{" + the upper-case 8-4-4-4-12 text of uuidBytes() + "}".
    static std::string mintUUIDString();

    // The canonical identity stream of a value (see WriterIdentityDigest.hpp).
    template <class T>
    static void digestValue(const T& value, Sha256& state,
                            const WriterIdentityLabelSet& omitWhenEmpty) {
        writerIdentityDigestValue(value, state, omitWhenEmpty);
    }
    template <class T>
    static WriterIdentityLabelSet identityExcludedModelFields(const T& value) {
        return mavrelund::identityExcludedModelFields(value);
    }
    template <class T>
    static T identityNormalized(const T& value) {
        return mavrelund::identityNormalized(value);
    }
    static bool keepsIdentityChild(std::optional<std::string_view> label, bool holdsNoValue,
                                   bool isEmptyArray, const WriterIdentityLabelSet& typeExcluded,
                                   const WriterIdentityLabelSet* optionalFields,
                                   const WriterIdentityLabelSet* excludedFields,
                                   const WriterIdentityLabelSet& omitWhenEmpty) {
        return mavrelund::keepsIdentityChild(label, holdsNoValue, isEmptyArray, typeExcluded,
                                             optionalFields, excludedFields, omitWhenEmpty);
    }

  private:
    static void feedSeedPrefix(Sha256& state, std::string_view identityNamespace,
                               const std::optional<std::string>& outputPath);

    const Bytes seed_;
    mutable std::mutex mutex_;
    std::uint64_t counter_ = 0;
    Bytes buffer_;
};

}  // namespace mavrelund
