// An object on a screen: its handlers, its one timer, its motion and its drawing attributes.
#pragma once

#include <cmath>
#include <string>
#include <string_view>

#include "core/picture.h"

namespace kenali {

class World;

class Instance {
 public:
  // kind is the object kind's name; key tells apart the instances of a family ("biola").
  Instance(std::string_view kind, std::string_view key, Picture picture);
  virtual ~Instance() = default;
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  // Handlers. The timer is disarmed before timer_expired runs, so a handler re-arms it itself.
  virtual void created(World&) {}
  virtual void every_frame(World&) {}
  virtual void timer_expired(World&) {}
  virtual void tapped(World&) {}
  // The finger that pressed this picture has lifted, slid off it, or pressed somewhere else.
  virtual void let_go(World&) {}
  virtual void outside_screen(World&) {}

  // Whether presses can land on this picture.
  virtual bool tappable() const { return false; }
  // Whether changes of its drawn scale or opacity are reported in the trace.
  virtual bool traces_drawing() const { return false; }
  // Whether its creation and removal are reported in the trace.
  virtual bool traces_lifetime() const { return false; }

  std::string_view kind() const { return kind_; }
  std::string_view key() const { return key_; }
  // "kind" for one-of-a-kind objects, "kind:key" for members of a family.
  const std::string& name() const { return name_; }
  int id() const { return id_; }

  // Arms the timer to expire in the frames-th frame from now; frames must be at least 1.
  void set_timer(int frames) { timer_ = frames; }
  bool timer_armed() const { return timer_ > 0; }

  // Motion: speed in pixels per frame, direction in degrees counterclockwise from rightward.
  void set_motion(double speed, double direction_degrees);
  void set_gravity(double pixels_per_frame2, double direction_degrees);
  double speed() const;
  double direction() const;

  // Whether a press at px, py lands on the picture (its box, at its scale).
  virtual bool contains(double px, double py) const {
    const double half_w = picture.width * std::fabs(xscale) / 2;
    const double half_h = picture.height * std::fabs(yscale) / 2;
    return px >= x - half_w && px <= x + half_w && py >= y - half_h && py <= y + half_h;
  }
  bool entirely_outside(double width, double height) const {
    const double half_w = picture.width * std::fabs(xscale) / 2;
    const double half_h = picture.height * std::fabs(yscale) / 2;
    return x + half_w < 0 || x - half_w > width || y + half_h < 0 || y - half_h > height;
  }
  bool removed() const { return removed_; }

  double x = 0;
  double y = 0;
  double xscale = 1;
  double yscale = 1;
  double alpha = 1;
  // The picture is drawn this far right of x (a shake); presses and motion go by x alone.
  double offset_x = 0;
  Picture picture;

 private:
  friend class World;

  std::string kind_;
  std::string key_;
  std::string name_;
  int id_ = 0;
  int timer_ = 0;
  double hspeed_ = 0;
  double vspeed_ = 0;  // positive downward
  double gravity_x_ = 0;
  double gravity_y_ = 0;
  bool removed_ = false;
  double drawn_xscale_ = 1;
  double drawn_yscale_ = 1;
  double drawn_alpha_ = 1;
  double drawn_offset_x_ = 0;
};

}  // namespace kenali
