#include "orchestration/sources/SourceError.hpp"

#include <cstdio>
#include <utility>

namespace mavrelund::ProductionQVXSourceOrchestrator {

namespace {

struct Texts {
    std::string text;
    std::string debugText;
};

Texts textsOf(const std::exception_ptr& error) {
    if (!error)
        return {"An unknown error occurred.", "unknown error"};
    try {
        std::rethrow_exception(error);
    } catch (const Error& own) {
        return {own.what(), own.debugDescription()};
    } catch (const std::exception& other) {
        return {other.what(), other.what()};
    } catch (...) {
        return {"An unknown error occurred.", "unknown error"};
    }
}

}  // namespace

std::string quotedLiteral(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                continue;
            case '\\':
                out += "\\\\";
                continue;
            case '\t':
                out += "\\t";
                continue;
            case '\n':
                out += "\\n";
                continue;
            case '\r':
                out += "\\r";
                continue;
            case '\0':
                out += "\\0";
                continue;
            default:
                break;
        }
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[12];
            std::snprintf(escaped, sizeof escaped, "\\u{%x}", static_cast<unsigned>(byte));
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

SourceError::SourceError(Kind kind, std::string text, std::string debugText, std::string extension,
                         std::string format, std::exception_ptr underlying)
    : Error(text),
      kind_(kind),
      debugText_(std::move(debugText)),
      extension_(std::move(extension)),
      format_(std::move(format)),
      underlying_(std::move(underlying)) {}

SourceError SourceError::unsupportedFormat(std::string extension) {
    std::string text = "Unsupported production source format: ." + extension;
    std::string debugText = "unsupportedFormat(" + quotedLiteral(extension) + ")";
    return SourceError(Kind::unsupportedFormat, std::move(text), std::move(debugText),
                       std::move(extension), {}, nullptr);
}

SourceError SourceError::readFailed(std::string format, std::exception_ptr underlying) {
    Texts texts = textsOf(underlying);
    return SourceError(Kind::readFailed, std::move(texts.text), std::move(texts.debugText), {},
                       std::move(format), std::move(underlying));
}

std::string SourceError::debugDescription() const {
    return debugText_;
}

UserMessage SourceError::userMessage() const {
    return UserMessage(UserMessageKey::read_failed, "", "", 1, UserMessageTarget::proTools,
                       std::nullopt, 0, {});
}

}  // namespace mavrelund::ProductionQVXSourceOrchestrator
