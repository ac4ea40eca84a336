#pragma once

#include <QString>

namespace scv::fill {

class FillView;

// The frame of a step that only shows its message (tab 0).
class MessageObject {
public:
    explicit MessageObject(FillView& view);

    void ShowMessageFrame(const QString& message);
    const QString& lblMessage() const { return m_lblMessage; }

private:
    FillView& m_view;
    QString m_lblMessage;
};

} // namespace scv::fill
