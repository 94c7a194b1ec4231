#include "core/writeridentity/WriterIdentityDigest.hpp"

namespace mavrelund {

bool keepsIdentityChild(std::optional<std::string_view> label, bool holdsNoValue, bool isEmptyArray,
                        const WriterIdentityLabelSet& typeExcluded,
                        const WriterIdentityLabelSet* optionalFields,
                        const WriterIdentityLabelSet* excludedFields,
                        const WriterIdentityLabelSet& omitWhenEmpty) {
    if (!label)
        return true;
    if (typeExcluded.contains(*label))
        return false;
    if (excludedFields && excludedFields->contains(*label))
        return false;
    if (optionalFields && holdsNoValue && optionalFields->contains(*label))
        return false;
    if ((holdsNoValue || isEmptyArray) && omitWhenEmpty.contains(*label))
        return false;
    return true;
}

namespace writer_identity_detail {

void writeScalar(DigestFrame& frame, std::string_view text) {
    frame.write(std::string_view("="));
    frame.write(text);
    frame.write(std::string_view(";"));
}

void writeLeaf(DigestFrame& frame, std::string_view description) {
    writeScalar(frame, description);
}

void writeBytes(DigestFrame& frame, std::span<const std::uint8_t> bytes) {
    frame.write("D" + std::to_string(bytes.size()) + ":");
    frame.write(bytes);
}

void Walk::pushComposite(const std::vector<Child>& kept, DigestFrame* frame) {
    frame->write("(" + std::to_string(kept.size()) + ":");
    for (auto child = kept.rbegin(); child != kept.rend(); ++child) {
        pushValue(child->value, frame);
        pushLabel(child->label ? *child->label : std::string_view("_"), frame);
    }
}

void Walk::pushElements(const std::vector<ValueRef>& elements, DigestFrame* frame) {
    std::vector<std::shared_ptr<DigestFrame>> frames;
    frames.reserve(elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i)
        frames.push_back(std::make_shared<DigestFrame>());
    // The element tasks sit above the combining task, so every element is digested first.
    pushUnordered(frames, frame);
    for (std::size_t i = elements.size(); i-- > 0;)
        pushValue(elements[i], frames[i].get());
}

void Walk::run() {
    while (!stack_.empty()) {
        DigestTask task = std::move(stack_.back());
        stack_.pop_back();
        switch (task.kind) {
            case DigestTask::Kind::label:
                task.frame->write(task.label);
                task.frame->write(std::string_view("="));
                break;
            case DigestTask::Kind::value:
                task.value.visit(task.value.object, *this, task.omitWhenEmpty, task.frame);
                break;
            case DigestTask::Kind::unordered: {
                std::vector<Sha256Digest> digests;
                digests.reserve(task.elements.size());
                for (const std::shared_ptr<DigestFrame>& element : task.elements)
                    digests.push_back(element->finish());
                std::sort(digests.begin(), digests.end());
                task.frame->write("{" + std::to_string(digests.size()) + ":");
                for (const Sha256Digest& digest : digests)
                    task.frame->write(digest);
                break;
            }
        }
    }
}

}  // namespace writer_identity_detail
}  // namespace mavrelund
