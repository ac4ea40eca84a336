#include "fill/core/DateObject.h"

#include "fill/core/FillView.h"
#include "fill/core/RunState.h"
#include "shared/merge/LongDate.h"

namespace scv::fill {

namespace {

// A whole number typed into a box; nothing for other text.
std::optional<int> readNumber(const QString& text) {
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

} // namespace

DateObject::DateObject(RunState& state, FillView& view) : m_state(state), m_view(view) {}

void DateObject::ShowDateFrame(const QString& message, Recordset&) {
    m_lblMessage = message;
    // A Value that is no date (an answer file or a look-up can put any text there) shows
    // today's date, which the set-up then stores.
    m_tempDate = LongDate::ReadLongDate(m_state.shownValue()).value_or(m_state.Today());
    m_month = m_tempDate.month() - 1;
    m_day = QString::number(m_tempDate.day());
    m_year = QString::number(m_tempDate.year());
    m_view.setDateFrame(message, LongDate::monthNames(m_state.LetterLanguage), m_month, m_day,
                        m_year);
    // The three settings raise the frame's events; all three inputs are set first, so that
    // no half-set date is ever stored.
    const bool changed = m_state.AnswersChanged;
    lbxMonth_Click(m_month);
    tbxDay_Change(m_day);
    tbxYear_Change(m_year);
    m_state.AnswersChanged = changed;
    m_view.showTab(3);
}

void DateObject::lbxMonth_Click(int month) {
    if (month < 0 || month > 11)
        return;
    m_month = month;
    if (!m_state.ShownVariable.isEmpty() && month + 1 != m_tempDate.month())
        m_state.AnswersChanged = true;
    UpdateDate();
}

void DateObject::tbxDay_Change(const QString& text) {
    m_day = text;
    UpdateDate();
}

void DateObject::tbxYear_Change(const QString& text) {
    m_year = text;
    UpdateDate();
}

void DateObject::tbxDay_KeyPress() {
    if (!m_state.ShownVariable.isEmpty())
        m_state.AnswersChanged = true;
}

void DateObject::tbxYear_KeyPress() {
    if (!m_state.ShownVariable.isEmpty())
        m_state.AnswersChanged = true;
}

void DateObject::UpdateDate() {
    if (m_month < 0)
        return;
    const std::optional<int> day = readNumber(m_day);
    const std::optional<int> year = readNumber(m_year);
    if (!day || !year || *day <= 0 || *day >= 32 || *year <= 100 || *year >= 9999)
        return;
    m_tempDate = LongDate::Compose(*year, m_month + 1, *day);
    m_state.storeShownValue(LongDate::FormatLongDate(m_tempDate));
}

} // namespace scv::fill
