#pragma once

#include <string>

namespace mavrelund {

// The row record of the adapter that reframes FabFilter Audio Unit states into VST3 states:
// the Audio Unit identity and the VST3 class it maps to. A plug-in decision that reads an
// Audio Unit state this way carries the row.
struct FabFilterAUStateAdapter {
    struct Row {
        std::string auType;
        std::string auSubtype;
        std::string auManufacturer;
        std::string vst3ComponentClassID;
    };
};

}  // namespace mavrelund
