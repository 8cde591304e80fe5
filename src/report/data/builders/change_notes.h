#pragma once

#include "report/data/builders/notes.h"

// What was entered into the recorder during a set's period: a heading for each record, then its values.
namespace tamiq {

/// A line that belongs to the heading above it.
QString Indented(const QString& text);

QStringList AddGasChangeNotes(const s800ReportItog& totals, const sAnswer& answer, const Precision& digits);
QStringList AddConstantsChangeNotes800(const s800ReportItog& totals, const sAnswer& answer,
                                       const Precision& digits);
QStringList AddConstantsChangeNotes400(const s800ReportItog& totals, const sAnswer& answer,
                                       const Precision& digits);

/// Whether the oldest constants record is a clearing of the archive at most `hours` before the set begins.
bool ArchiveWasJustCleared(const s800ReportItog& totals, const sAnswer& answer, double hours);

} // namespace tamiq
