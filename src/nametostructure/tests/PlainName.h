// The name as the Convert Structure to Name command shows it: the namer's marks of italics
// (#...!) and superscripts (%...&) taken out, and a letter of the symbol font ($a) written as the
// Greek letter's name. Not part of the program.
#pragma once

#include <map>
#include <string>

inline std::string PlainName(const std::string& marked) {
    static const std::map<char, const char*> greek = {
        {'a', "alpha"}, {'b', "beta"},   {'g', "gamma"}, {'d', "delta"}, {'e', "epsilon"}, {'z', "zeta"},
        {'h', "eta"},   {'q', "theta"},  {'i', "iota"},  {'k', "kappa"}, {'l', "lambda"},  {'m', "mu"},
        {'n', "nu"},    {'x', "xi"},     {'p', "pi"},    {'r', "rho"},   {'s', "sigma"},   {'t', "tau"},
        {'u', "upsilon"}, {'f', "phi"},  {'c', "chi"},   {'y', "psi"},   {'w', "omega"}};
    std::string plain;
    for (size_t i = 0; i < marked.size(); ++i) {
        const char c = marked[i];
        if (c == '#' || c == '!' || c == '%' || c == '&') continue;
        if (c == '$' && i + 1 < marked.size()) {
            const auto letter = greek.find(marked[i + 1]);
            if (letter != greek.end()) {
                plain += letter->second;
                ++i;
                continue;
            }
        }
        plain += c;
    }
    return plain;
}
