#pragma once

#include <string>
#include <vector>

#include <QList>

#include "oracle/IrcReader.h"
#include "relay/harness/IrcTestClient.h"

namespace vellaro::test {

// The picture that the client tests play, as the editor writes it for
// "Play !": its play file, and each row as the editor shows it, in IRC
// colour numbers. Rows of 80 cells: black on white text, red on black, a
// block of blue before indented text, Windows-1252 characters, a row whose
// every cell has colours of its own (longer than a message in explicit
// colours), and a red block at the end of a row.
struct TestPicture {
    std::string file;
    std::vector<std::vector<ShownChar>> rows;
};
TestPicture MakeTestPicture();

// The play file of a whole picture drawn in runs of eight cells in changing
// colours, as a drawing has them: 50 lines that go as one message each.
std::string TypicalPictureText();

// Empty when got, the messages of a play of picture, show every row as the
// editor shows it to a reader whose own colours are white on black, and to
// one whose own are black on white, in order; when every message holds at most budget bytes of
// text; when the row of many colours came split, each part after the first stating both colours
// again. Otherwise what is wrong.
std::string CheckPlayedPicture(const TestPicture& picture, const QList<IrcTestClient::Message>& got,
                               std::size_t budget);

// The texts the relay sends for a play file's lines in explicit colours,
// within budget: what the client must pass on byte for byte.
QList<QByteArray> ExpectedTexts(const std::string& file, std::size_t budget);

// The texts of messages.
QList<QByteArray> Texts(const QList<IrcTestClient::Message>& messages);

// Whether the listener saw nick leave: QUIT, PART or NICK from it.
bool SawLeave(const IrcTestClient& listener, const QByteArray& nick);

} // namespace vellaro::test
