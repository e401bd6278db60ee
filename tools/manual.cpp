// Turns the user manual (Markdown) into the PDF that Help → Documentation
// opens: gaussbench-manual IN.md OUT.pdf.  A4, page numbers at the foot.
// Writes OUT.pdf.tmp and renames it, so a failed run leaves no half file.
#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <cstdio>

int main(int argc, char** argv) {
  // Drawing text needs fonts, not a screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: gaussbench-manual IN.md OUT.pdf\n");
    return 2;
  }
  QFile in(QString::fromLocal8Bit(argv[1]));
  if (!in.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "gaussbench-manual: cannot read %s\n", argv[1]);
    return 1;
  }
  const QString markdown = QString::fromUtf8(in.readAll());

  const QString target = QString::fromLocal8Bit(argv[2]);
  const QString temporary = target + QStringLiteral(".tmp");
  QFile::remove(temporary);
  int pages = 0;
  {
    QPdfWriter pdf(temporary);
    pdf.setTitle(QStringLiteral("Gaussbench user manual"));
    pdf.setCreator(QStringLiteral("Gaussbench"));
    pdf.setResolution(300);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 18, 20, 18),
                                  QPageLayout::Millimeter));

    QTextDocument doc;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    doc.setDefaultFont(font);
    doc.setDefaultStyleSheet(QStringLiteral("table { border-collapse: collapse; } td, th { padding: 3px; }"));
    doc.setMarkdown(markdown);
    // Tables with a thin frame, headings and code as they come.
    for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
      QTextFrameFormat format = frame->frameFormat();
      format.setBorder(0.5);
      format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
      frame->setFrameFormat(format);
    }

    QPainter painter(&pdf);
    if (!painter.isActive()) {
      std::fprintf(stderr, "gaussbench-manual: cannot write %s\n", qPrintable(temporary));
      return 1;
    }
    const QRectF page = pdf.pageLayout().paintRectPixels(pdf.resolution());
    const double footer = pdf.resolution() * 0.3;  // 7.6 mm for the page number
    const QSizeF body(page.width(), page.height() - footer);
    // Lay the text out in device pixels: the document's points scale with the resolution.
    doc.documentLayout()->setPaintDevice(&pdf);
    doc.setPageSize(body);
    pages = doc.pageCount();
    for (int i = 0; i < pages; ++i) {
      if (i > 0) pdf.newPage();
      painter.save();
      painter.translate(0, -i * body.height());
      const QRectF clip(0, i * body.height(), body.width(), body.height());
      doc.drawContents(&painter, clip);
      painter.restore();
      painter.setFont(font);
      painter.drawText(QRectF(0, body.height(), body.width(), footer), Qt::AlignCenter,
                       QStringLiteral("%1 / %2").arg(i + 1).arg(pages));
    }
  }
  QFile::remove(target);
  if (pages < 1 || !QFile::rename(temporary, target)) {
    std::fprintf(stderr, "gaussbench-manual: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
