#include "interchange/SVXDescendantIterator.h"

namespace {
constexpr uint16_t kGroupTag = 0x8002;
constexpr uint16_t kFragmentTag = 0x8003;
}

SVXDescendantIterator::SVXDescendantIterator(const SVXObject& start, uint16_t tag) : tag_(tag)
{
    SVXChildRange range = start.ChildRange();
    pos_ = range.first;
    end_ = range.last;
    Advance();
}

void SVXDescendantIterator::Advance()
{
    current_ = nullptr;
    for (;;) {
        while (pos_ != end_) {
            SVXObject* object = pos_->second.get();
            uint16_t tag = object->GetTag();
            ++pos_;
            if (tag == kGroupTag || (tag == kFragmentTag && tag_ != kFragmentTag)) {
                stack_.push_back(object);
            } else if (tag_ == 0 || tag_ == tag) {
                current_ = object;
                return;
            }
        }
        if (stack_.empty())
            return;
        SVXChildRange range = stack_.back()->ChildRange();
        stack_.pop_back();
        pos_ = range.first;
        end_ = range.last;
    }
}

SVXObject* SVXDescendantIterator::Next()
{
    SVXObject* match = current_;
    if (match)
        Advance();
    return match;
}
