#pragma once

#include <string>

namespace mavrelund {

// Reframes FabFilter Audio Unit states into VST3 states. So far only its row is needed
// here; the row list and its lookup come with the adapter itself.
struct FabFilterAUStateAdapter {
    struct Row {
        std::string auType;
        std::string auSubtype;
        std::string auManufacturer;
        std::string vst3ComponentClassID;
    };
};

}  // namespace mavrelund
