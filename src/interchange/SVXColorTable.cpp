/*
 * Keeps colours in a list whose positions serve as references; the methods here only append, so
 * indices already handed out stay valid.
 */
#include "interchange/SVXColorTable.h"

SVXColorTable::SVXColorTable()
    : colors{{0, 0, 0}, {65535, 65535, 65535}, {65535, 65535, 65535}, {0, 0, 0}}
{
}

int SVXColorTable::AddColor(const SVXColor& color)
{
    colors.push_back(color);
    // The first colour added after construction gets index 4.
    return static_cast<int>(colors.size()) - 1;
}

int SVXColorTable::FindColor(const SVXColor& color, bool skipFirstTwo) const
{
    for (size_t i = skipFirstTwo ? 2 : 0; i < colors.size(); ++i) {
        if (colors[i] == color)
            return static_cast<int>(i);
    }
    return -1;
}

int SVXColorTable::FindOrAddColor(const SVXColor& color)
{
    int index = FindColor(color, false);
    return index >= 0 ? index : AddColor(color);
}
