// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/pdf_metadata.h"

#include <QXmlStreamReader>
#include <algorithm>

#include "export/recipe_readers.h"

namespace {

constexpr char kPacketStart[] = "<?xpacket begin=";
constexpr char kPacketEnd[] = "<?xpacket end=";

/// Everything of a packet but the text, with room to spare.
constexpr qsizetype kPacketFrame = 4096;

QByteArray Escaped(const QString& text) { return text.toHtmlEscaped().toUtf8(); }

}  // namespace

QByteArray XmpPacket(const QString& title, const QString& creator, const QByteArray& text) {
    return QByteArray(kPacketStart) +
           "\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
           "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
           "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
           "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmlns:sylvanor=\"" +
           kPdfMetadataNamespace +
           "\">\n"
           "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" +
           Escaped(title) +
           "</rdf:li></rdf:Alt></dc:title>\n"
           "<xmp:CreatorTool>" +
           Escaped(creator) +
           "</xmp:CreatorTool>\n"
           "<sylvanor:Recipe>" +
           Escaped(QString::fromUtf8(text)) +
           "</sylvanor:Recipe>\n"
           "</rdf:Description>\n"
           "</rdf:RDF>\n"
           "</x:xmpmeta>\n" +
           kPacketEnd + "\"r\"?>";
}

QString XmpText(PictureSource& pdf, qsizetype largest, QString& problem) {
    // An escaped byte takes at most six (&quot;), so a packet whose text is within bounds ends
    // within this reach of its start; what lies further is not read. Each packet is read once,
    // up to its end, and the search goes on after it.
    const qsizetype reach = largest * 6 + kPacketFrame;
    while (pdf.SkipTo(kPacketStart)) {
        const QByteArray window = pdf.Peek(reach).toByteArray();
        const qsizetype end = window.indexOf(kPacketEnd);
        const QByteArray packet = end < 0 ? window : window.left(end);
        QXmlStreamReader xml(packet);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement ||
                xml.namespaceUri() != QLatin1String(kPdfMetadataNamespace) ||
                xml.name() != u"Recipe")
                continue;
            const QString text = xml.readElementText();
            if (xml.hasError()) {
                if (xml.error() != QXmlStreamReader::PrematureEndOfDocumentError || end >= 0)
                    problem = QStringLiteral("the recipe in its metadata is damaged");
                else if (window.size() == reach)
                    problem = TooLongReason(largest);
                else
                    problem = QStringLiteral("the file is cut short inside its recipe");
                return QString();
            }
            if (text.toUtf8().size() > largest) {
                problem = TooLongReason(largest);
                return QString();
            }
            return text;
        }
        // A packet of someone else's, or one damaged before any recipe: the next.
        pdf.Skip(packet.size());
    }
    return QString();
}
