// The Font Size dialog (268) and the Line Spacing dialog (269) of the text style commands.
#pragma once

#include <cstdint>

// Shows the size in points; true with the size entered on OK (1 to 999 points; 1000 and sizes
// below one document unit keep OK disabled), false on Cancel.
bool Text_RunFontSizeDialog(double& points);
// height: 1 automatic, 0 variable, 2 or more a fixed height in document units, -1 when the texts
// differ (Fixed is chosen then); largest: the largest line height of the texts, shown when no
// fixed height is. True with the chosen height on OK. A fixed height that does not read or is
// not above one pixel shows alert 633 and keeps the dialog open.
bool Text_RunLineHeightDialog(int32_t& height, double largest);
