// A key-value store that lives in memory only: for tests and for runs that save nothing.
#pragma once

#include "engine/store/MirroredStore.h"

namespace engine {

class MemoryStore final : public MirroredStore {
public:
    void Save() override { BeforeCommit(); }
    void Commit() override { BeforeCommit(); }
};

} // namespace engine
