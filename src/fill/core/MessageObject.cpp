/*
 * Shows a message-only step: it keeps the message for lblMessage, hands it to the view and
 * switches to tab 0.
 */
#include "fill/core/MessageObject.h"

#include "fill/core/FillView.h"

namespace scv::fill {

MessageObject::MessageObject(FillView& view) : m_view(view) {}

void MessageObject::ShowMessageFrame(const QString& message) {
    m_lblMessage = message;
    m_view.setMessageFrame(message);
    m_view.showTab(0);
}

} // namespace scv::fill
