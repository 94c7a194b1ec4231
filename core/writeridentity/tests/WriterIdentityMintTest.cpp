#include "core/writeridentity/WriterIdentityMint.hpp"

#include "core/writeridentity/WriterIdentityModelFields.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace mavrelund {
namespace {

std::shared_ptr<WriterIdentityMint> zeroMint() {
    return std::make_shared<WriterIdentityMint>(Bytes(32, 0));
}

Bytes block(const Bytes& seed, std::uint64_t index) {
    Bytes input = seed;
    for (int i = 7; i >= 0; --i)
        input.push_back(static_cast<std::uint8_t>(index >> (8 * i)));
    const Sha256Digest digest = Sha256::digest(input);
    return Bytes(digest.begin(), digest.end());
}

Bytes stream(const Bytes& seed, std::size_t length) {
    Bytes result;
    for (std::uint64_t i = 0; result.size() < length; ++i) {
        const Bytes next = block(seed, i);
        result.insert(result.end(), next.begin(), next.end());
    }
    result.resize(length);
    return result;
}

TEST(WriterIdentityMintTest, WorkedExample) {
    const auto mint = zeroMint();
    EXPECT_EQ(mint->draw(8), (Bytes{0x2c, 0x34, 0xce, 0x1d, 0xf2, 0x3b, 0x83, 0x8c}));
    EXPECT_EQ(WriterIdentityMint::bindCurrent(zeroMint(),
                                              [] { return WriterIdentityMint::mintUUIDString(); }),
              "{2C34CE1D-F23B-438C-9ABF-2A7F6437CCA3}");
}

TEST(WriterIdentityMintTest, DrawsFollowTheStreamTable) {
    struct Case {
        std::string name;
        std::vector<std::int64_t> draws;
        std::uint64_t counter;
        std::size_t buffered;
    };
    const std::vector<Case> cases = {
        {"nothing", {0}, 0, 0},
        {"8, 8 and 16 use block 0", {8, 8, 16}, 1, 0},
        {"148 computes five blocks", {148}, 5, 12},
        {"33 then 0", {33, 0}, 2, 31},
        {"1, 7, 14, 16", {1, 7, 14, 16}, 2, 26},
    };
    const Bytes seed(32, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriterIdentityMint mint(seed);
        Bytes drawn;
        for (std::int64_t count : c.draws) {
            const Bytes part = mint.draw(count);
            EXPECT_EQ(part.size(), static_cast<std::size_t>(count));
            drawn.insert(drawn.end(), part.begin(), part.end());
        }
        EXPECT_EQ(drawn, stream(seed, drawn.size()));
        EXPECT_EQ(mint.counter(), c.counter);
        EXPECT_EQ(mint.bufferedByteCount(), c.buffered);
    }
}

TEST(WriterIdentityMintTest, NegativeCountIsACallerError) {
    WriterIdentityMint mint(Bytes(32, 0));
    EXPECT_THROW(mint.draw(-1), WriterIdentityMintError);
    try {
        WriterIdentityMint::identity(-8);
        ADD_FAILURE() << "no error";
    } catch (const WriterIdentityMintError& error) {
        EXPECT_EQ(error.errorCase(), WriterIdentityMintError::Case::negativeCount);
        EXPECT_EQ(error.count(), -8);
    }
    EXPECT_EQ(mint.counter(), 0u);
}

TEST(WriterIdentityMintTest, SeedCoversNamespacePathAndValue) {
    QVXSession session;
    session.tracks.push_back(QVXTrack("t", "Vox"));
    const WriterIdentityLabelSet omit = {"poolFiles"};
    const auto seedOf = [&](std::string_view ns, std::optional<std::string> path,
                            const QVXSession& value) {
        return WriterIdentityMint::seeded(ns, path, value, omit)->seed();
    };
    const Bytes base = seedOf("ns", "/out/a.ptx", session);
    EXPECT_EQ(base.size(), 32u);
    EXPECT_EQ(seedOf("ns", "/out/a.ptx", session), base);
    EXPECT_EQ(seedOf("ns", "/out/./x/../a.ptx/", session), base);
    EXPECT_NE(seedOf("ns2", "/out/a.ptx", session), base);
    EXPECT_NE(seedOf("ns", "/out/b.ptx", session), base);
    EXPECT_NE(seedOf("ns", std::nullopt, session), base);
    QVXSession renamed = session;
    renamed.tracks[0].name = "Gtr";
    EXPECT_NE(seedOf("ns", "/out/a.ptx", renamed), base);
    QVXSession excludedOnly = session;
    excludedOnly.tracks[0].volumeStatic = -6.0;
    EXPECT_EQ(seedOf("ns", "/out/a.ptx", excludedOnly), base);

    // Without a path only the separator follows the namespace's separator.
    Sha256 expected;
    expected.update(std::string_view("ns\0\0", 4));
    WriterIdentityMint::digestValue(session, expected, omit);
    const Sha256Digest digest = expected.finish();
    EXPECT_EQ(seedOf("ns", std::nullopt, session), Bytes(digest.begin(), digest.end()));

    const auto first = WriterIdentityMint::seeded("ns", "/out/a.ptx", session, omit);
    const auto second = WriterIdentityMint::seeded("ns", "/out/a.ptx", session, omit);
    EXPECT_EQ(first->draw(148), second->draw(148));
}

TEST(WriterIdentityMintTest, StandardizedPathTable) {
    const std::string cwd = std::filesystem::current_path().string();
    struct Case {
        std::string path;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"/a/b/../c/./d.ptx", "/a/c/d.ptx"},
        {"/a/b/", "/a/b"},
        {"/", "/"},
        {"/..", "/"},
        {"rel/x.rpp", (std::filesystem::path(cwd) / "rel/x.rpp").lexically_normal().string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(WriterIdentityMint::standardizedPath(c.path), c.expected);
    }
}

TEST(WriterIdentityMintTest, BindingIsScopedAndRestoredOnFailure) {
    EXPECT_EQ(WriterIdentityMint::current(), nullptr);
    const auto outer = zeroMint();
    const auto inner = std::make_shared<WriterIdentityMint>(Bytes(32, 1));
    {
        WriterIdentityMint::Binding binding(outer);
        EXPECT_EQ(WriterIdentityMint::current(), outer);
        EXPECT_THROW(WriterIdentityMint::bindCurrent(inner,
                                                     [&]() -> int {
                                                         EXPECT_EQ(WriterIdentityMint::current(),
                                                                   inner);
                                                         throw std::runtime_error("write failed");
                                                     }),
                     std::runtime_error);
        EXPECT_EQ(WriterIdentityMint::current(), outer);
        EXPECT_EQ(WriterIdentityMint::identity(8), stream(Bytes(32, 0), 8));
    }
    EXPECT_EQ(WriterIdentityMint::current(), nullptr);
}

TEST(WriterIdentityMintTest, WorkersSeeTheMintOnlyWhenCarried) {
    const auto mint = zeroMint();
    WriterIdentityMint::Binding binding(mint);
    auto carried =
        std::async(std::launch::async,
                   WriterIdentityMint::carrying([] { return WriterIdentityMint::current(); }));
    EXPECT_EQ(carried.get(), mint);
    auto plain = std::async(std::launch::async, [] { return WriterIdentityMint::current(); });
    EXPECT_EQ(plain.get(), nullptr);
}

TEST(WriterIdentityMintTest, ConcurrentDrawsNeverOverlap) {
    const auto mint = zeroMint();
    constexpr int threads = 4;
    constexpr int drawsEach = 500;
    std::vector<std::vector<Bytes>> results(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back(WriterIdentityMint::carrying([&results, t] {
            for (int i = 0; i < drawsEach; ++i)
                results[t].push_back(WriterIdentityMint::identity(8));
        }));
    }
    for (std::thread& worker : workers)
        worker.join();
    // The workers were started outside any binding: their bytes are random, the mint untouched.
    EXPECT_EQ(mint->counter(), 0u);

    std::vector<std::thread> bound;
    std::vector<std::vector<Bytes>> drawn(threads);
    {
        WriterIdentityMint::Binding binding(mint);
        for (int t = 0; t < threads; ++t) {
            bound.emplace_back(WriterIdentityMint::carrying([&drawn, t] {
                for (int i = 0; i < drawsEach; ++i)
                    drawn[t].push_back(WriterIdentityMint::identity(8));
            }));
        }
    }
    for (std::thread& worker : bound)
        worker.join();
    std::multiset<Bytes> pieces;
    for (const auto& list : drawn)
        pieces.insert(list.begin(), list.end());
    const Bytes all = stream(Bytes(32, 0), threads * drawsEach * 8);
    std::multiset<Bytes> expected;
    for (std::size_t i = 0; i < all.size(); i += 8)
        expected.insert(Bytes(all.begin() + i, all.begin() + i + 8));
    EXPECT_EQ(pieces, expected);
}

TEST(WriterIdentityMintTest, UnboundIdentitiesAreRandomAndUUIDsCarryTheirBits) {
    ASSERT_EQ(WriterIdentityMint::current(), nullptr);
    EXPECT_NE(WriterIdentityMint::identity(16), WriterIdentityMint::identity(16));
    EXPECT_TRUE(WriterIdentityMint::identity(0).empty());
    const auto check = [] {
        for (int i = 0; i < 64; ++i) {
            const auto bytes = WriterIdentityMint::uuidBytes();
            EXPECT_EQ(bytes[6] >> 4, 4);
            EXPECT_EQ(bytes[8] >> 6, 2);
            const std::string text = WriterIdentityMint::mintUUIDString();
            ASSERT_EQ(text.size(), 38u);
            EXPECT_EQ(text.front(), '{');
            EXPECT_EQ(text.back(), '}');
            for (std::size_t k = 1; k < 37; ++k) {
                if (k == 9 || k == 14 || k == 19 || k == 24)
                    EXPECT_EQ(text[k], '-');
                else
                    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(text[k])) ||
                                (text[k] >= 'A' && text[k] <= 'F'))
                        << text;
            }
        }
    };
    check();
    WriterIdentityMint::bindCurrent(std::make_shared<WriterIdentityMint>(Bytes(32, 3)), check);
}

}  // namespace
}  // namespace mavrelund
