#include "shell/cHotList.h"

#include "core/MessageQueue.h"
#include "platform/Files.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

// ---- IMainForm ----

int IMainForm::GetMnuFomsIndex(const QString&) const
{
    return 0;
}

QString IMainForm::GetMnuFomsFileName(int) const
{
    return QString();
}

QString IMainForm::GetMnuFomsName(int) const
{
    return QString();
}

// ---- the file ----

namespace HotListFile {

std::optional<double> readNumber(const QString& text)
{
    static const QRegularExpression number(
        QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double roundHalfEven(double value)
{
    const int oldMode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(oldMode);
    return rounded;
}

namespace {

// The whole text inside the current element, child elements included.
QString elementText(QXmlStreamReader& xml)
{
    return xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
}

void skipElement(QXmlStreamReader& xml)
{
    xml.skipCurrentElement();
}

} // namespace

std::optional<QList<ItemTexts>> readItems(const QByteArray& bytes)
{
    QXmlStreamReader xml(bytes);
    QList<ItemTexts> items;
    bool rootSeen = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (rootSeen) {
            // A second root: not well-formed; the reader reports it below.
            continue;
        }
        rootSeen = true;
        const bool hotList = xml.name() == QLatin1String("HotList");
        // The children of the root, in document order.
        while (xml.readNextStartElement()) {
            if (!hotList || xml.name() != QLatin1String("Item")) {
                skipElement(xml);
                continue;
            }
            ItemTexts item;
            bool menuIdSeen = false;
            bool hitsSeen = false;
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("MenuId") && !menuIdSeen) {
                    menuIdSeen = true;
                    item.menuId = elementText(xml);
                } else if (xml.name() == QLatin1String("Hits") && !hitsSeen) {
                    hitsSeen = true;
                    item.hits = elementText(xml);
                } else {
                    skipElement(xml);
                }
            }
            items.append(item);
        }
    }
    if (xml.hasError() || !rootSeen)
        return std::nullopt;
    return items;
}

} // namespace HotListFile

// ---- cHotList ----

cHotList::cHotList()
    : m_menu(std::make_shared<IMainForm>())
{
}

cHotList::~cHotList()
{
    writeFile();
}

void cHotList::FilePath(const QString& path)
{
    m_filePath = path;
}

void cHotList::MenuInterface(std::shared_ptr<IMainForm> menu)
{
    m_menu = menu ? std::move(menu) : std::make_shared<IMainForm>();
}

namespace {

QString sideCopyOf(const QString& target)
{
    return QFileInfo(target).dir().filePath(cHotList::kSideCopyName);
}

} // namespace

QString cHotList::loadFailedText(const QString& path)
{
    return QStringLiteral("The hot list file '%1' could not be read. It is left as it is, and the hot list "
                          "is not saved in this session.")
        .arg(QDir::toNativeSeparators(path));
}

void cHotList::Load()
{
    if (m_filePath.isEmpty())
        return;
    const QString path = platform::resolveCaseInsensitive(m_filePath);
    // A rewrite that stopped between writing the side copy and renaming it.
    platform::restoreFromSideCopy(path, sideCopyOf(path));
    if (!QFileInfo::exists(path))
        return;
    QByteArray bytes;
    int err = 0;
    const bool read = platform::readWholeFile(path, &bytes, &err);
    // Nothing in it to lose: the next write simply gives a new file.
    if (read && bytes.trimmed().isEmpty())
        return;
    const auto items = read ? HotListFile::readItems(bytes) : std::nullopt;
    if (!items) {
        // The operator's counts are still in the file; writing the list of
        // this run over it would lose them for good.
        m_loadFailed = true;
        Module1::QueueMessageBox(loadFailedText(path));
        return;
    }
    m_loadFailed = false;
    QList<HotListItem> loaded;
    for (const auto& texts : *items) {
        const auto item = itemFromFile(texts.menuId, texts.hits);
        // Each command at most once: a repeated number in an edited file
        // would otherwise never be counted (add finds only the first).
        if (item && std::none_of(loaded.cbegin(), loaded.cend(),
                                 [&](const HotListItem& i) { return i.MenuId == item->MenuId; }))
            loaded.append(*item);
    }
    m_items = loaded;
}

std::optional<HotListItem> cHotList::itemFromFile(const QString& menuIdText, const QString& hitsText) const
{
    HotListItem item;
    if (const auto number = HotListFile::readNumber(menuIdText)) {
        const double rounded = HotListFile::roundHalfEven(*number);
        // Only menu command numbers: a bare number 0 to 63 (forms are stored
        // by file name) or any unassigned number names no command.
        if (!HotListCommands::isMenuCommand(static_cast<HotListCommandId>(
                std::clamp(rounded, -1.0, static_cast<double>(std::numeric_limits<HotListCommandId>::max())))))
            return std::nullopt;
        item.MenuId = static_cast<HotListCommandId>(rounded);
        item.Name = HotListCommands::menuCommandCaption(item.MenuId);
        if (item.Name.isEmpty())
            return std::nullopt;
    } else {
        // A form, named by its page's file name. An empty name would match an
        // unused entry, whose tag is empty too.
        if (menuIdText.isEmpty())
            return std::nullopt;
        const int index = m_menu->GetMnuFomsIndex(menuIdText);
        if (!HotListCommands::isFormsEntry(index))
            return std::nullopt;
        item.MenuId = index;
        item.Name = m_menu->GetMnuFomsName(index);
        if (item.Name.isEmpty())
            return std::nullopt;
    }
    item.Hits = 0;
    if (const auto hits = HotListFile::readNumber(hitsText)) {
        const double rounded = HotListFile::roundHalfEven(*hits);
        if (rounded >= 0 && rounded <= 255)
            item.Hits = static_cast<quint8>(rounded);
    }
    item.Enabled = true;
    return item;
}

int cHotList::indexOf(HotListCommandId number) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i].MenuId == number)
            return i;
    }
    return -1;
}

QString cHotList::captionOf(HotListCommandId number) const
{
    if (HotListCommands::isFormsEntry(number))
        return m_menu->GetMnuFomsName(number);
    return HotListCommands::menuCommandCaption(number);
}

void cHotList::add(HotListCommandId number)
{
    int p = indexOf(number);
    if (p < 0) {
        const QString caption = captionOf(number);
        if (!caption.isEmpty())
            m_items.append(HotListItem {number, caption, 0, true});
        return;
    }
    if (m_items[p].Hits < 255)
        ++m_items[p].Hits;
    // One place up at most per use, so the order follows the counts lazily.
    if (p > 0 && m_items[p - 1].Hits < m_items[p].Hits) {
        m_items.swapItemsAt(p - 1, p);
        --p;
    }
    if (m_items[p].Hits == 255) {
        const int count = static_cast<int>(m_items.size());
        for (int k = 0; k < count; ++k)
            m_items[k].Hits = static_cast<quint8>(std::min(255, count - k));
    }
}

bool cHotList::Delete(HotListCommandId number)
{
    const int p = indexOf(number);
    if (p < 0)
        return false;
    m_items.removeAt(p);
    return true;
}

bool cHotList::Enable(HotListCommandId number, bool enabled)
{
    const int p = indexOf(number);
    if (p < 0)
        return false;
    m_items[p].Enabled = enabled;
    return true;
}

bool cHotList::Reset()
{
    m_items.clear();
    m_loadFailed = false;
    writeFile();
    return true;
}

QByteArray cHotList::toXml() const
{
    // The layout text between the elements is part of the format: CR LF and
    // four blanks before each Item, eight before its children.
    QByteArray root;
    {
        QXmlStreamWriter xml(&root);
        xml.setAutoFormatting(false);
        xml.writeStartElement(QStringLiteral("HotList"));
        for (const HotListItem& item : m_items) {
            const QString menuId = HotListCommands::isFormsEntry(item.MenuId)
                                       ? m_menu->GetMnuFomsFileName(item.MenuId)
                                       : QString::number(item.MenuId);
            xml.writeCharacters(QStringLiteral("\r\n    "));
            xml.writeStartElement(QStringLiteral("Item"));
            xml.writeCharacters(QStringLiteral("\r\n        "));
            xml.writeTextElement(QStringLiteral("MenuId"), menuId);
            xml.writeCharacters(QStringLiteral("\r\n        "));
            xml.writeTextElement(QStringLiteral("Hits"), QString::number(item.Hits));
            xml.writeCharacters(QStringLiteral("\r\n    "));
            xml.writeEndElement();
        }
        xml.writeCharacters(QStringLiteral("\r\n"));
        xml.writeEndElement();
    }
    return QByteArrayLiteral("<?xml version='1.0'?>\r\n") + root + QByteArrayLiteral("\r\n");
}

bool cHotList::writeFile() const
{
    // Failures are not reported: the counts are a convenience, and the next
    // exit writes the file again.
    if (m_filePath.isEmpty() || m_loadFailed)
        return false;
    const QString path = platform::resolveCaseInsensitive(m_filePath);
    return platform::replaceFileAtomically(path, toXml(), sideCopyOf(path));
}
