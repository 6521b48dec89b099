#include "messaging/IndexSearch.h"

#include <array>
#include <cstring>

namespace IndexSearch {

namespace {

// How often each byte occurs in the part of the text looked at.
using Frequencies = std::array<qsizetype, 256>;

// The start and the end of the text (64 KiB each): enough to tell the bytes
// every line has from the rare ones, and the same cost for any size.
Frequencies sampled(QByteArrayView text)
{
    constexpr qsizetype kSample = 64 * 1024;
    Frequencies f {};
    auto count = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i)
            ++f[uchar(text[i])];
    };
    const qsizetype n = text.size();
    if (n <= 2 * kSample) {
        count(0, n);
    } else {
        count(0, kSample);
        count(n - kSample, n);
    }
    return f;
}

bool isAsciiLetter(uchar c)
{
    c |= 0x20;
    return c >= 'a' && c <= 'z';
}

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// One needle, ready to be looked for in one text.
class Finder {
public:
    Finder(const Needle& needle, const Frequencies& f)
        : m_needle(needle.bytes)
        , m_caseBlind(needle.caseBlind)
    {
        m_neverFound = m_needle.contains('\r') || m_needle.contains('\n');
        // The two rarest usable bytes of the needle are its anchors. Under a
        // case-blind comparison an ASCII letter stands for both its cases;
        // a byte above 127 might have a second case there, so it is no anchor.
        auto cost = [&](uchar c) -> qsizetype {
            if (m_caseBlind && isAsciiLetter(c))
                return f[c | 0x20] + f[c & ~0x20];
            return f[c];
        };
        auto usable = [&](uchar c) { return !m_caseBlind || c < 0x80; };
        for (qsizetype i = 0; i < m_needle.size(); ++i) {
            const uchar c = uchar(m_needle[i]);
            if (usable(c) && (m_first < 0 || cost(c) < cost(uchar(m_needle[m_first]))))
                m_first = i;
        }
        // The second anchor: the rarest of the others, and among equally
        // rare ones the farthest from the first. Two bytes of one field
        // ("<None>") stand together in every line holding that field
        // whatever the others hold (";<None>;PC Cleared;"); two fields apart
        // they stand so only where the fields are those of the needle.
        for (qsizetype i = 0; m_first >= 0 && i < m_needle.size(); ++i) {
            const uchar c = uchar(m_needle[i]);
            if (i == m_first || !usable(c))
                continue;
            if (m_second < 0 || cost(c) < cost(uchar(m_needle[m_second]))
                || (cost(c) == cost(uchar(m_needle[m_second])) && qAbs(i - m_first) > qAbs(m_second - m_first)))
                m_second = i;
        }
        if (m_first >= 0 && m_second < 0)
            m_second = m_first;
        if (m_first >= 0) {
            m_firstByte = anchorByte(m_first, m_firstFold);
            m_secondByte = anchorByte(m_second, m_secondFold);
        }
    }

    // The first position at or after `from` where the needle starts, or -1.
    qsizetype find(const char* p, qsizetype n, qsizetype from) const
    {
        const qsizetype len = m_needle.size();
        if (m_neverFound || from < 0 || len > n - from)
            return -1;
        const qsizetype last = n - len; // the last position the needle can start at
        qsizetype i = from;
        if (m_first >= 0) {
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
            // Sixteen positions at a time: both anchors must be there. The
            // loads reach at most p[last + len - 1], the text's last byte.
            using Block = unsigned char __attribute__((vector_size(16)));
            auto splat = [](uchar c) {
                Block b;
                for (int k = 0; k < 16; ++k)
                    b[k] = c;
                return b;
            };
            const Block firstByte = splat(m_firstByte), firstFold = splat(m_firstFold);
            const Block secondByte = splat(m_secondByte), secondFold = splat(m_secondFold);
            for (; i + 15 <= last; i += 16) {
                Block a, b;
                std::memcpy(&a, p + i + m_first, 16);
                std::memcpy(&b, p + i + m_second, 16);
                const auto both = ((a | firstFold) == firstByte) & ((b | secondFold) == secondByte);
                quint64 lanes[2];
                static_assert(sizeof(both) == sizeof(lanes));
                std::memcpy(lanes, &both, sizeof(lanes));
                for (int half = 0; half < 2; ++half) {
                    for (quint64 w = lanes[half]; w != 0;) {
                        const int lane = __builtin_ctzll(w) / 8;
                        w &= ~(quint64(0xff) << (lane * 8));
                        const qsizetype at = i + half * 8 + lane;
                        if (holdsAt(p + at))
                            return at;
                    }
                }
            }
#endif
            for (; i <= last; ++i) {
                if ((uchar(p[i + m_first]) | m_firstFold) == m_firstByte
                    && (uchar(p[i + m_second]) | m_secondFold) == m_secondByte && holdsAt(p + i))
                    return i;
            }
            return -1;
        }
        for (; i <= last; ++i) {
            if (holdsAt(p + i))
                return i;
        }
        return -1;
    }

private:
    // The anchor's byte as compared (an ASCII letter of a case-blind needle in
    // lower case, with the bit that tells its cases apart set on both sides).
    uchar anchorByte(qsizetype at, uchar& fold) const
    {
        const uchar c = uchar(m_needle[at]);
        fold = m_caseBlind && isAsciiLetter(c) ? 0x20 : 0;
        return c | fold;
    }

    bool holdsAt(const char* at) const
    {
        const qsizetype len = m_needle.size();
        if (!m_caseBlind)
            return std::memcmp(at, m_needle.constData(), std::size_t(len)) == 0;
        return QByteArrayView(at, len).compare(m_needle, Qt::CaseInsensitive) == 0;
    }

    QByteArray m_needle;
    bool m_caseBlind = false;
    bool m_neverFound = false;
    qsizetype m_first = -1;
    qsizetype m_second = -1;
    uchar m_firstByte = 0;
    uchar m_firstFold = 0;
    uchar m_secondByte = 0;
    uchar m_secondFold = 0;
};

} // namespace

qsizetype find(QByteArrayView text, const Needle& needle, qsizetype from)
{
    return Finder(needle, sampled(text)).find(text.data(), text.size(), from);
}

void forEachLineHolding(QByteArrayView text, const std::vector<Needle>& needles,
                        const std::function<bool(qsizetype start, qsizetype end)>& visit)
{
    const char* p = text.data();
    const qsizetype n = text.size();
    if (needles.empty() || n == 0)
        return;
    const Frequencies f = sampled(text);
    std::vector<Finder> finders;
    std::vector<qsizetype> next;
    finders.reserve(needles.size());
    for (const Needle& needle : needles) {
        finders.emplace_back(needle, f);
        next.push_back(finders.back().find(p, n, 0));
    }
    for (;;) {
        // The earliest hit of any needle names the next line.
        qsizetype at = -1;
        for (const qsizetype hit : next) {
            if (hit >= 0 && (at < 0 || hit < at))
                at = hit;
        }
        if (at < 0)
            return;
        qsizetype start = at;
        while (start > 0 && !isLineEnd(p[start - 1]))
            --start;
        qsizetype end = at;
        while (end < n && !isLineEnd(p[end]))
            ++end;
        // An empty needle is found at a line end too: that is no line.
        if (end > start && !visit(start, end))
            return;
        // Every needle found in this line looks on after it.
        const qsizetype after = end < n ? end + 1 : n;
        for (std::size_t k = 0; k < finders.size(); ++k) {
            if (next[k] >= 0 && next[k] <= end)
                next[k] = after >= n ? -1 : finders[k].find(p, n, after);
        }
    }
}

} // namespace IndexSearch
