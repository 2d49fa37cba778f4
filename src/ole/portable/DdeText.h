// The texts of the DDE server: the topic of a connection, the command word and arguments of a
// request or execute, the words and tokens the commands read, the reply layout, the transfer
// specifications of PIPE and CLEAN and the number of SCALE. Everything here reads text that
// another program sent, so every reader takes any bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The topic of a connection, already upper-cased: the text before a "#" is the canonical topic,
// the integer after it (an optional minus and decimal digits only) the topic number (0 without a
// "#"). False when the part after the "#" is not such an integer.
bool DdeTopic_Parse(const std::string& topic, std::string& canonical, int32_t& number);

// One command text split as the server runs it.
struct DdeCommandText {
    std::string word;      // up to the first blank, upper-cased, a final zero byte removed
    bool hasArguments = false;
    std::string arguments; // after the first blank and the blanks that follow it
    std::string whole;     // the text up to its first zero byte
};
DdeCommandText DdeCommand_Split(const std::string& text);

// The command text of an execute: false for no data or data over 999999 bytes; else the bytes
// with the white space at their end cut off.
constexpr size_t kDdeMaxExecuteBytes = 999999;
bool DdeExecute_Text(const unsigned char* data, size_t size, std::string& text);

// A request's reply in the status-and-length layout: 1 for success (no message) or 0, the
// message's length (at most 255), the message's bytes, then the reply data.
std::vector<unsigned char> DdeReply_Bytes(const std::string& message, const std::vector<unsigned char>& data);

// The next word of a command's arguments from position `at`: blanks skipped; a word that opens
// with a double or single quote runs to the next quote of the same kind (without the quotes, to
// the end when none closes it); any other word to the next blank. False at the end of the text
// or for a word of more than 259 characters. `next` is the position after the word.
constexpr size_t kDdeMaxWord = 259;
bool DdeText_NextWord(const std::string& text, size_t at, std::string& word, size_t& next);

// The tokens of FROM_SMILES, SAVEAS and MAKE_METAFILE: separated by a comma, blank or tab, blanks
// trimmed, quoted tokens run to their matching quote; empty tokens are dropped.
std::vector<std::string> DdeText_Tokens(const std::string& text);

// Transfer names of PIPE and CLEAN.
enum DdeTransferCode : int32_t {
    kTransferClipboard = 0,
    kTransferFile = 1,
    kTransferDocument = 2,
    kTransferClipSmiles = 3,
    kTransferClipSln = 4,
    kTransferTextSmiles = 6,
    kTransferFileSmiles = 7,
};
struct TransferSpec {
    std::vector<int32_t> codes;
    std::vector<std::string> values;
};
// Items separated by a comma, blank or tab, each a name (abbreviations and longer words that
// begin with a name count, case ignored) with an optional "=value"; a name that matches none is
// a file path when it has no value. False for FILE without a value or an unknown name with one.
bool DDE_ParseTransferSpec(const std::string& text, TransferSpec& spec);
// The arguments of PIPE and CLEAN: "<", the source, ">", the destination. False when they are not
// four tokens of that form, when the source is not exactly one item or the destination has none.
bool DDE_ParseTransfer(const std::string& arguments, TransferSpec& source, TransferSpec& destination);

// The number of SCALE, read as a percentage: false for a word that is not a number, a number of 0
// or less, or a factor outside the scaling's bounds (above 0.01, at most 100).
bool DdeScale_Factor(const std::string& word, double& factor);
