// BusyCursor: a scope object for long work. The outermost one of a nest shows the watch cursor
// once its deadline has passed and a check has run, and restores the cursor when it ends.
#pragma once

#include <cstdint>

class BusyCursor {
public:
    explicit BusyCursor(double seconds = 1.0);
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    bool IsActive() const;

private:
    friend void BusyCursor_Check();
    friend bool BusyCursor_IsShowing();
    uint64_t deadline_ = 0; // 100-ns units of system time; 0 while inactive
    uint8_t shown_ = 0;
};

// Called from long loops: shows the watch once the active busy cursor's deadline has passed.
void BusyCursor_Check();
// Runs the same check; true while the active busy cursor shows the watch.
bool BusyCursor_IsShowing();
