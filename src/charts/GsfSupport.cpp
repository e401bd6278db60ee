#include "GsfSupport.h"

#include <QFile>
#include <QXmlStreamReader>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

extern "C" {
#include <gsf/gsf-infile-zip.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>
}

#include "SafeWrite.h"
#include "SheetTable.h"

namespace gb::charts::gsf {

void Init() {
  static std::once_flag once;
  std::call_once(once, [] { gsf_init(); });
}

TPtr<GsfOutput> OpenOutput(const QString& path, const QString& shownPath) {
  Init();
  const QByteArray name = QFile::encodeName(path);
  FILE* file = std::fopen(name.constData(), "wb");
  if (!file) throw ExportError(CannotWriteText(shownPath, QString::fromLocal8Bit(std::strerror(errno))));
  GsfOutput* output = gsf_output_stdio_new_FILE(name.constData(), file, FALSE);  // closes the file
  if (!output) {
    std::fclose(file);
    throw ExportError(CannotWriteText(shownPath, QStringLiteral("the file cannot be opened for writing")));
  }
  return TPtr<GsfOutput>(output);
}

QString Reason(GsfOutput* output, const QString& fallback) {
  const GError* error = output ? gsf_output_error(output) : nullptr;
  return error && error->message ? QString::fromUtf8(error->message) : fallback;
}

void CloseChecked(GsfOutput* output, const QString& shownPath) {
  const bool closed = gsf_output_is_closed(output) || gsf_output_close(output);
  // A write error leaves the close itself succeeding; the error stays recorded.
  if (!closed || gsf_output_error(output)) throw ExportError(CannotWriteText(shownPath, Reason(output)));
}

namespace {

void VerifyMembers(GsfInfile* folder, const QString& shownPath) {
  const int count = gsf_infile_num_children(folder);
  for (int i = 0; i < count; ++i) {
    TPtr<GsfInput> member(gsf_infile_child_by_index(folder, i));
    if (!member) throw ExportError(CannotWriteText(shownPath, QStringLiteral("the file came out incomplete")));
    if (GSF_IS_INFILE(member.get()) && gsf_infile_num_children(GSF_INFILE(member.get())) >= 0) {
      VerifyMembers(GSF_INFILE(member.get()), shownPath);
      continue;
    }
    const QString name = QString::fromUtf8(gsf_input_name(member.get()));
    const gsf_off_t size = gsf_input_size(member.get());
    const guint8* data = size > 0 ? gsf_input_read(member.get(), static_cast<std::size_t>(size), nullptr) : nullptr;
    if (size > 0 && !data)
      throw ExportError(CannotWriteText(shownPath, QStringLiteral("the file came out incomplete (%1)").arg(name)));
    if (!name.endsWith(QStringLiteral(".xml")) && !name.endsWith(QStringLiteral(".rels"))) continue;
    QXmlStreamReader xml(QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    while (!xml.atEnd()) xml.readNext();
    if (xml.hasError())
      throw ExportError(CannotWriteText(shownPath, QStringLiteral("the file came out incomplete (%1)").arg(name)));
  }
}

}  // namespace

void VerifyZipXml(const QString& path, const QString& shownPath) {
  Init();
  GError* error = nullptr;
  TPtr<GsfInput> input(gsf_input_stdio_new(QFile::encodeName(path).constData(), &error));
  if (error) g_error_free(error);
  error = nullptr;
  TPtr<GsfInfile> zip(input ? gsf_infile_zip_new(input.get(), &error) : nullptr);
  if (error) g_error_free(error);
  if (!zip) throw ExportError(CannotWriteText(shownPath, QStringLiteral("the file came out incomplete")));
  VerifyMembers(zip.get(), shownPath);
}

}  // namespace gb::charts::gsf
