#pragma once
// The OMM samples of tests/data/omm, as the tests read them.
#include <string>

#include "support/harness.h"

inline std::string omm_data(const char* name) { return read_file(std::string(ORBMEND_DATA_DIR) + "/omm/" + name); }

// The GPS JSON's records five times over, more than a window of them, so
// that windows are merged before the reader reaches a fault at the end.
inline std::string five_gps() {
    const std::string json = omm_data("celestrak-gps-ops-2026-08-30.json");
    const std::string records = json.substr(json.find('{'), json.rfind('}') + 1 - json.find('{'));
    return "[" + records + "," + records + "," + records + "," + records + "," + records + "]\n";
}
