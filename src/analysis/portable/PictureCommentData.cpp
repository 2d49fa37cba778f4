#include "analysis/portable/PictureCommentData.h"

#include <algorithm>

namespace {

constexpr OSErr kParameterError = -50;

} // namespace

OSErr PictureComment_WriteData(const std::string& signature, const std::string& data, const PictureCommentSink& sink) {
    const size_t s = signature.size();
    if (s >= size_t(kPictureCommentLimit)) return kParameterError;
    const size_t block = std::min(s + data.size(), size_t(kPictureCommentLimit));
    const size_t chunk = block - s;
    // One block for every comment of the call: the signature once, each chunk copied behind it.
    std::string comment;
    comment.reserve(block);
    comment = signature;
    for (size_t at = 0; at < data.size(); at += chunk) {
        comment.resize(s);
        comment.append(data, at, chunk);
        const OSErr status = sink(comment);
        if (status != 0) return status;
    }
    return 0;
}
