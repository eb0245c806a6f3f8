/*
 * Joins pieces without decoding a picture. Every Piece is opened and its plan read first;
 * wholeStretch() then checks that the plans meet and the coding matches, and only after that is
 * the output opened. copyPiece() moves the coded pictures over one at a time, shifting their times
 * from the piece's frames to the whole's, and after each asks for the sound that goes with the
 * frames copied so far. lastDts runs through all the pieces, so decoding times keep rising across
 * the seams. The output is committed last, once the video has been finished.
 */
#include "tools/render/Join.h"

#include "tools/files/AtomicFile.h"
#include "tools/files/SafeFiles.h"
#include "tools/render/FrameSound.h"
#include "tools/render/Progress.h"
#include "tools/render/Segment.h"
#include "tools/render/VideoFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <sys/stat.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr int kReadBufferBytes = 1 << 16;
// No picture of ours comes near this, even at 8192 x 8192.
constexpr int kMaxPictureBytes = 64 << 20;

int fail(const std::string& reason) {
    std::fprintf(stderr, "vrok-render: %s\n", reason.c_str());
    return 1;
}

// One piece, read through FFmpeg from a file opened as every input is.
class Piece {
public:
    Piece() = default;
    Piece(const Piece&) = delete;
    Piece& operator=(const Piece&) = delete;
    ~Piece() {
        // The demuxer goes first, as it reads through io_. Its custom I/O flag makes it leave io_
        // alone, so the buffer and the context are freed here; the buffer is taken from io_
        // because FFmpeg may have replaced the one passed in.
        avformat_close_input(&format_);
        if (io_ != nullptr) av_freep(&io_->buffer);
        avio_context_free(&io_);
        av_packet_free(&packet_);
    }

    // Opens `path` and reads what it says of itself. False with a reason
    // when it is not a piece of an export.
    bool open(const std::string& path, std::string& error) {
        path_ = path;
        if (!file_.open(path, error)) return false;
        auto* buffer = static_cast<unsigned char*>(av_malloc(kReadBufferBytes));
        // FFmpeg keeps `this` for the callbacks, so a Piece must stay at one address: it cannot be
        // copied, and joinPieces() holds each by unique_ptr.
        io_ = buffer == nullptr ? nullptr
                                : avio_alloc_context(buffer, kReadBufferBytes, 0, this, readPacket, nullptr, seek);
        format_ = avformat_alloc_context();
        packet_ = av_packet_alloc();
        if (io_ == nullptr || format_ == nullptr || packet_ == nullptr) {
            // Without a context nothing owns the buffer yet; once io_ exists, the destructor frees
            // both.
            if (io_ == nullptr) av_free(buffer);
            error = "cannot read " + path + ": no memory";
            return false;
        }
        format_->pb = io_;
        format_->flags |= AVFMT_FLAG_CUSTOM_IO;
        const AVInputFormat* mp4 = av_find_input_format("mp4");
        // On failure FFmpeg frees format_ and sets it to null, so the destructor has nothing left
        // to close.
        if (avformat_open_input(&format_, nullptr, mp4, nullptr) < 0) return notAPiece(error);
        const AVDictionaryEntry* comment = av_dict_get(format_->metadata, "comment", nullptr, 0);
        if (comment == nullptr || !readSegmentComment(comment->value, plan_) || format_->nb_streams != 1)
            return notAPiece(error);
        stream_ = format_->streams[0];
        const AVCodecParameters* p = stream_->codecpar;
        if (p->codec_type != AVMEDIA_TYPE_VIDEO || p->codec_id != AV_CODEC_ID_H264 || p->width < 2 ||
            p->height < 2 || stream_->time_base.num <= 0 || stream_->time_base.den <= 0)
            return notAPiece(error);
        return true;
    }

    // The next picture in decoding order, its times in frames from the
    // piece's start; false at the end (error empty) or on damage.
    bool next(CodedPicture& picture, std::string& error) {
        // The picture handed out points into packet_, so its data lasts only until the next call.
        av_packet_unref(packet_);
        const int code = av_read_frame(format_, packet_);
        // The end leaves `error` untouched; copyPiece() tells it from damage by the text being
        // empty.
        if (code == AVERROR_EOF) return false;
        const AVRational frame{1, plan_.fps};
        if (code < 0 || packet_->size <= 0 || packet_->size > kMaxPictureBytes || packet_->pts == AV_NOPTS_VALUE ||
            packet_->dts == AV_NOPTS_VALUE) {
            error = "cannot read " + path_ + ": a damaged picture";
            return false;
        }
        picture.data = packet_->data;
        picture.size = packet_->size;
        // With a time base of 1/15360 at 30 fps a frame is 512 ticks, so pts 1024 becomes frame 2.
        picture.pts = av_rescale_q(packet_->pts, stream_->time_base, frame);
        picture.dts = av_rescale_q(packet_->dts, stream_->time_base, frame);
        picture.key = (packet_->flags & AV_PKT_FLAG_KEY) != 0;
        return true;
    }

    const ExportPlan& plan() const { return plan_; }
    const AVCodecParameters& parameters() const { return *stream_->codecpar; }
    const std::string& path() const { return path_; }

private:
    bool notAPiece(std::string& error) const {
        error = "cannot join " + path_ + ": not a piece of an export (vrok-render --segment)";
        return false;
    }

    static int readPacket(void* opaque, std::uint8_t* out, int size) {
        auto* piece = static_cast<Piece*>(opaque);
        // seek() accepts a place past the end; taking the smaller value makes `left` 0 there
        // instead of wrapping round.
        const std::uint64_t left = piece->file_.size() - std::min(piece->file_.size(), piece->at_);
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(left, static_cast<unsigned>(size)));
        if (count == 0) return AVERROR_EOF;
        if (!piece->file_.readAt(piece->at_, out, count)) return AVERROR(EIO);
        piece->at_ += count;
        return static_cast<int>(count);
    }

    static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
        auto* piece = static_cast<Piece*>(opaque);
        const auto size = static_cast<std::int64_t>(piece->file_.size());
        if ((whence & ~AVSEEK_FORCE) == AVSEEK_SIZE) return size;
        const int from = whence & ~AVSEEK_FORCE;
        const std::int64_t base = from == SEEK_CUR ? static_cast<std::int64_t>(piece->at_) : from == SEEK_END ? size : 0;
        if (from != SEEK_SET && from != SEEK_CUR && from != SEEK_END) return AVERROR(EINVAL);
        if (base + offset < 0) return AVERROR(EINVAL);
        piece->at_ = static_cast<std::uint64_t>(base + offset);
        return base + offset;
    }

    std::string path_;
    InputFile file_;
    std::uint64_t at_ = 0;
    AVIOContext* io_ = nullptr;
    AVFormatContext* format_ = nullptr;
    AVStream* stream_ = nullptr;
    AVPacket* packet_ = nullptr;
    ExportPlan plan_;
};

bool sameCoding(const AVCodecParameters& a, const AVCodecParameters& b) {
    // The output is opened with the first piece's parameters alone, so pictures coded under other
    // headers could not be relied on to decode. The size test comes before memcmp, which needs
    // equal lengths, and empty extradata may have no pointer.
    return a.width == b.width && a.height == b.height && a.profile == b.profile && a.level == b.level &&
           a.format == b.format && a.extradata_size == b.extradata_size &&
           (a.extradata_size == 0 || std::memcmp(a.extradata, b.extradata, static_cast<std::size_t>(a.extradata_size)) == 0);
}

// The whole stretch of the pieces, or false with a reason when they are not
// the pieces of one.
bool wholeStretch(const std::vector<std::unique_ptr<Piece>>& pieces, ExportPlan& whole, std::string& error) {
    const Piece& first = *pieces.front();
    whole.from = first.plan().from;
    whole.fps = first.plan().fps;
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const Piece& before = *pieces[i - 1];
        const Piece& piece = *pieces[i];
        const std::string which = "cannot join " + piece.path() + ": ";
        if (piece.plan().fps != whole.fps || !sameCoding(piece.parameters(), first.parameters())) {
            error = which + "made with another size, rate or quality than " + first.path();
            return false;
        }
        if (piece.plan().from != before.plan().to) {
            error = which + "it starts at " + std::to_string(piece.plan().from) + " ms, not where " + before.path() +
                    " ends (" + std::to_string(before.plan().to) + " ms)";
            return false;
        }
        // At 25 fps a piece 1000 ms in gives 25000, which is frame 25; one 1010 ms in gives 25250,
        // a quarter past that frame, and is refused.
        if ((static_cast<std::int64_t>(piece.plan().from - whole.from) * whole.fps) % 1000 != 0) {
            error = which + "it starts between two frames of the whole (at " + std::to_string(piece.plan().from) +
                    " ms, not a whole number of frames after " + std::to_string(whole.from) + " ms)";
            return false;
        }
    }
    whole.to = pieces.back()->plan().to;
    return true;
}

bool sameFile(const std::string& a, const std::string& b) {
    // Device and inode are compared, so a link or another spelling of the path is found too. An
    // output that does not exist yet fails stat and counts as different.
    struct stat first {}, second {};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// Copies the pictures of `piece`, which starts at frame `start` of the
// whole, and the sound that goes with them.
bool copyPiece(Piece& piece, const ExportPlan& whole, std::int64_t start, VideoFile& video, Progress& progress,
               std::int64_t& lastDts, std::string& error) {
    const std::int64_t count = frameCount(piece.plan());
    std::vector<bool> seen(static_cast<std::size_t>(count), false);
    std::int64_t copied = 0;
    CodedPicture picture;
    while (piece.next(picture, error)) {
        // Each frame of the piece must come exactly once, and decoding times must rise. Three
        // pictures with pts 0, 2, 1 and dts -1, 0, 1 at start 100 are written as pts 100, 102, 101
        // and dts 99, 100, 101; the next piece, at 103, may then begin with dts 102.
        const bool fits = picture.pts >= 0 && picture.pts < count && !seen[static_cast<std::size_t>(picture.pts)] &&
                          start + picture.dts > lastDts && picture.dts <= picture.pts;
        if (!fits || copied == count) {
            error = "cannot join " + piece.path() + ": its pictures do not make its stretch";
            return false;
        }
        seen[static_cast<std::size_t>(picture.pts)] = true;
        picture.pts += start;
        picture.dts += start;
        lastDts = picture.dts;
        ++copied;
        // Sound follows each picture up to the count copied, not up to its pts, as pictures arrive
        // in decoding order.
        if (!video.addCodedPicture(picture, error) ||
            !video.addSoundBefore(soundSamplesFor(whole, start + copied), error))
            return false;
        progress.update(start + copied, video.bytesWritten(), video.picturesWritten());
    }
    if (!error.empty()) return false;
    // Duplicates were refused above, so an equal count means no frame is missing.
    if (copied != count) {
        error = "cannot join " + piece.path() + ": it holds " + std::to_string(copied) + " of the " +
                std::to_string(count) + " pictures of its stretch";
        return false;
    }
    return true;
}

}  // namespace

int joinPieces(const std::string& out, const std::vector<std::string>& paths, int sampleRate) {
    av_log_set_level(AV_LOG_QUIET);
    std::string error;
    std::vector<std::unique_ptr<Piece>> pieces;
    for (const std::string& path : paths) {
        if (sameFile(path, out)) return fail("cannot write " + out + ": it is one of the pieces");
        pieces.push_back(std::make_unique<Piece>());
        if (!pieces.back()->open(path, error)) return fail(error);
    }
    ExportPlan whole;
    whole.kind = ExportPlan::Kind::video;
    whole.target = out;
    whole.sampleRate = sampleRate;
    if (!wholeStretch(pieces, whole, error)) return fail(error);

    // Declared before `video`, so that the sound its callback refers to outlives it, and so does
    // the file.
    FrameSound sound;
    AtomicFile file;
    VideoFile video;
    VideoSettings settings;
    settings.fps = whole.fps;
    settings.sampleRate = sampleRate;
    if (!sound.open(whole, error) || !file.open(out, error) ||
        !video.openCopying(file, settings, pieces.front()->parameters(), error))
        return fail(error);
    video.startSound([&sound](float* left, float* right, int most) { return sound.next(left, right, most); },
                     sound.mostPerFrame());
    const std::int64_t total = frameCount(whole);
    Progress progress(total, whole.fps);
    // Lower than any real decoding time, as the first may be negative when pictures are reordered.
    std::int64_t lastDts = INT64_MIN;
    for (const auto& piece : pieces) {
        // The division is exact, as wholeStretch() refused any other start.
        const std::int64_t start = (static_cast<std::int64_t>(piece->plan().from) - whole.from) * whole.fps / 1000;
        // abort() ends the status line first, so the reason starts on a line of its own.
        if (!copyPiece(*piece, whole, start, video, progress, lastDts, error)) return progress.abort(), fail(error);
    }
    if (!video.finish(error) || !file.commit(error))
        return progress.abort(), fail(error);
    struct stat info {};
    // A device or FIFO has no useful size of its own, so the bytes written are reported instead.
    progress.finish(total, out, stat(out.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? info.st_size
                                                                                       : video.bytesWritten());
    return 0;
}
