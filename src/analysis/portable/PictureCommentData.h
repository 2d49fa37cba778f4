// The data of one clipboard format carried inside a picture as a run of picture comments: each
// comment is the caller's signature followed by the next chunk of the data, at most 4096 bytes
// in all, in the order of the data.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "framework/portable/Status.h"

// Largest comment, signature included.
constexpr int32_t kPictureCommentLimit = 4096;

// Hands one comment's bytes to the picture; 0, or the status of a failed write.
using PictureCommentSink = std::function<OSErr(const std::string& comment)>;

// Writes the data as comments of the signature plus up to 4096 - S data bytes each (none for
// empty data) and answers 0; the first failed write ends the run and its status is the answer,
// the comments written before it staying. A signature of 4096 bytes or more is refused (-50).
OSErr PictureComment_WriteData(const std::string& signature, const std::string& data, const PictureCommentSink& sink);
