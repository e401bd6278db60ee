// Small helpers around libgsf for the workbook writers: owned GObjects, an
// output on a file we opened ourselves (so libgsf makes no temporary files
// of its own), error texts, and a read-back check of ZIP workbooks.
#pragma once

#include <QString>
#include <memory>

extern "C" {
#include <gsf/gsf-output.h>
}

namespace gb::charts::gsf {

struct TUnref {
  void operator()(gpointer object) const {
    if (object) g_object_unref(object);
  }
};
template <typename T>
using TPtr = std::unique_ptr<T, TUnref>;

// libgsf set up once per process.
void Init();

// An output writing to `path` (created or truncated); throws ExportError
// naming `shownPath` when it cannot be opened.
TPtr<GsfOutput> OpenOutput(const QString& path, const QString& shownPath);

// The error an output recorded, or `fallback`.
QString Reason(GsfOutput* output, const QString& fallback = QStringLiteral("writing failed"));

// Closes `output` and checks that nothing failed on the way; throws
// ExportError naming `shownPath` otherwise.
void CloseChecked(GsfOutput* output, const QString& shownPath);

// Reads the ZIP file back and parses every XML member to its end; throws
// ExportError naming `shownPath` when the container or a member is
// incomplete (a library that does not check its own writes may otherwise
// leave a damaged file behind without saying so).
void VerifyZipXml(const QString& path, const QString& shownPath);

}  // namespace gb::charts::gsf
