/*
 * Turns queued plays into timed events without waiting or sending itself: poll works through the
 * front play until something is not yet due, then returns the events so far and the time to come
 * back. The place in the front play is kept between calls, so a line split into several texts can
 * resume in a later poll. setTarget has to come before the first poll that meets text, since the
 * channel starts empty and the budget at zero. Texts are charged to the limits as they are handed
 * out, on the footing that the caller sends them at once.
 */
#include "relay/PlayScheduler.h"

#include <algorithm>

#include "relay/IrcMessage.h"

namespace vellaro {

PlayScheduler::PlayScheduler(std::optional<FloodLimits> limits, std::optional<PaceLimit> pace) {
    if (limits)
        pacer_.emplace(*limits);
    if (pace)
        pace_.emplace(*pace);
}

void PlayScheduler::setTarget(std::string channel, std::size_t textBudget, ColourForm form) {
    channel_ = std::move(channel);
    budget_ = textBudget;
    form_ = form;
}

namespace {

// The memory a play holds: its bytes, and each line's own keeping.
std::size_t weight(const Play& play) {
    std::size_t bytes = play.path.size();
    for (const std::string& line : play.lines)
        bytes += sizeof(std::string) + line.size();
    return bytes;
}

} // namespace

bool PlayScheduler::add(Play play) {
    // Weighed before the move below empties play. A queued play's path and lines are not changed
    // afterwards, so dropFront subtracts exactly what was added here.
    const std::size_t bytes = weight(play);
    if (!plays_.empty() &&
        (plays_.size() >= MaxQueuedPlays || queuedBytes_ + bytes > MaxQueuedBytes))
        return false;
    queuedBytes_ += bytes;
    plays_.push_back(std::move(play));
    return true;
}

std::size_t PlayScheduler::clear() {
    const std::size_t dropped = plays_.size();
    plays_.clear();
    queuedBytes_ = 0;
    line_ = 0;
    texts_.clear();
    nextText_ = 0;
    return dropped;
}

// The place marks restart with the next play; lastLine_ stays, so that play's first line still
// keeps its delay after the last line done.
void PlayScheduler::dropFront() {
    queuedBytes_ -= weight(plays_.front());
    plays_.pop_front();
    line_ = 0;
    texts_.clear();
    nextText_ = 0;
}

std::optional<PlayProgress> PlayScheduler::current() const {
    if (plays_.empty())
        return std::nullopt;
    return PlayProgress{plays_.front().path, line_, plays_.front().lines.size()};
}

std::optional<PlayProgress> PlayScheduler::abandonCurrent() {
    auto progress = current();
    if (progress)
        dropFront();
    return progress;
}

void PlayScheduler::countOther(std::size_t bytes, Micros now) {
    if (pacer_)
        pacer_->sent(bytes, now);
}

PlayScheduler::Due PlayScheduler::poll(Micros now) {
    Due due;
    while (!plays_.empty()) {
        const Play& play = plays_.front();
        const auto event = [&](PlayEvent::Kind kind) {
            return PlayEvent{kind, {}, play.path, line_ + 1, play.lines.size(), false};
        };
        if (line_ == play.lines.size()) {
            PlayEvent finished = event(PlayEvent::Kind::Finished);
            finished.line = play.lines.size();
            due.events.push_back(std::move(finished));
            // play refers to the element removed here, so the loop must start over.
            dropFront();
            continue;
        }

        // Empty texts_ means the line is not begun; a line held up midway skips the delay and
        // resumes at nextText_.
        if (texts_.empty()) {
            if (lastLine_ && now < *lastLine_ + play.delay) {
                due.wakeAt = *lastLine_ + play.delay;
                return due;
            }
            const std::string& line = play.lines[line_];
            texts_ = line.empty() ? std::vector<std::string>{} : FitIrcLine(line, budget_, form_);
            nextText_ = 0;
            if (texts_.empty()) {
                // An empty line, or one of codes alone: a pause.
                due.events.push_back(event(PlayEvent::Kind::Pause));
                lastLine_ = now;
                ++line_;
                continue;
            }
        }

        while (nextText_ < texts_.size()) {
            const std::size_t bytes = PrivmsgLine(channel_, texts_[nextText_]).size();
            // The later of the two limits decides: a flood time of 3 s and a pace time of 5 s wake
            // at 5 s.
            const Micros at = std::max(pacer_ ? pacer_->earliest(bytes, now) : now,
                                       pace_ ? pace_->earliest(now) : now);
            if (at > now) {
                due.wakeAt = at;
                return due;
            }
            if (pacer_)
                pacer_->sent(bytes, now);
            if (pace_)
                pace_->sent(now);
            PlayEvent text = event(PlayEvent::Kind::Text);
            text.text = std::move(texts_[nextText_]);
            text.continued = nextText_ > 0;
            due.events.push_back(std::move(text));
            ++nextText_;
        }
        texts_.clear();
        // The delay to the next line runs from the last text of this one, not from its first.
        lastLine_ = now;
        ++line_;
    }
    return due;
}

std::ostream& operator<<(std::ostream& out, PlayEvent::Kind kind) {
    switch (kind) {
    case PlayEvent::Kind::Text:
        return out << "Text";
    case PlayEvent::Kind::Pause:
        return out << "Pause";
    case PlayEvent::Kind::Finished:
        return out << "Finished";
    }
    return out << "Kind(" << int(kind) << ")";
}

std::ostream& operator<<(std::ostream& out, const PlayEvent& event) {
    out << "{" << event.kind << " \"" << event.text << "\" " << event.path << " line " << event.line
        << " of " << event.lines;
    return out << (event.continued ? ", continued}" : "}");
}

} // namespace vellaro
