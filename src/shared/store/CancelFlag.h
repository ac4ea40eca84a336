#pragma once

#include <atomic>

namespace scv {

// A request to stop a long read of the record store (a search on a server), made from any
// thread while the read runs on another. The store looks at it while it waits for an answer
// and ends the read with OperationCancelled.
class CancelFlag {
public:
    void request();
    bool requested() const;

private:
    std::atomic<bool> m_requested{false};
};

} // namespace scv
