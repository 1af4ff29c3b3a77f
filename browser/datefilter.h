#pragma once
// The main window's date range: the two pickers' change handlers and the
// refill of the document list for the range.

// A user change of the start or end picker: an end before the start is
// refused with a message (the list stays); otherwise ApplyDateFilter.
void txtStartDate_Change();
void txtEndDate_Change();

// Refills the document list for the current tree selection and direction,
// always within the range, whatever the option Filter says.
void ApplyDateFilter();
