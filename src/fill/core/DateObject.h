#pragma once

#include <QDate>
#include <QString>

namespace scv {
class Recordset;
}

namespace scv::fill {

class FillView;
class RunState;

// The date frame (tab 3): month list, day and year boxes; stores the long date form.
class DateObject {
public:
    DateObject(RunState& state, FillView& view);

    // A Value that does not read as a date shows (and then stores) today's date.
    void ShowDateFrame(const QString& message, Recordset& declarations);

    // month is the entry index 0..11.
    void lbxMonth_Click(int month);
    void tbxDay_Change(const QString& text);
    void tbxYear_Change(const QString& text);
    void tbxDay_KeyPress();
    void tbxYear_KeyPress();
    // Stores the date of the three inputs when they make one; nothing otherwise.
    void UpdateDate();

    const QString& lblMessage() const { return m_lblMessage; }
    int monthIndex() const { return m_month; }
    const QString& tbxDay() const { return m_day; }
    const QString& tbxYear() const { return m_year; }
    const QDate& TempDate() const { return m_tempDate; }

private:
    RunState& m_state;
    FillView& m_view;
    QString m_lblMessage;
    int m_month = -1;
    QString m_day;
    QString m_year;
    QDate m_tempDate;
};

} // namespace scv::fill
