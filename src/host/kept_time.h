#ifndef TALVORIN_HOST_KEPT_TIME_H_
#define TALVORIN_HOST_KEPT_TIME_H_

namespace talvorin {

// The time of last write that the program gave a handle (set_time), in the
// host's form. Every host sets its own time on each write, so a write after
// set_time overtakes the program's time, and the close must give it again.
template <typename Time>
class KeptTime {
 public:
  void keep(const Time& time) {
    time_ = time;
    kept_ = true;
    overtaken_ = false;
  }
  // After a write that stored at least one byte.
  void note_write() { overtaken_ = true; }
  // Whether the close must give the time again.
  bool overtaken() const { return kept_ && overtaken_; }
  const Time& time() const { return time_; }

 private:
  Time time_{};
  bool kept_ = false;
  bool overtaken_ = false;
};

}  // namespace talvorin

#endif  // TALVORIN_HOST_KEPT_TIME_H_
