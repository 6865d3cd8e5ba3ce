/// @file
/// A value, or the reason there is none.
///
/// Every call that can fail for a reason worth telling answers with a
/// Result: the value on success, or an error that says why, written once
/// where the failure is found and passed up unchanged.  The error is text by
/// default; a caller that has said the reason already and needs only what
/// follows from it names its own type (the host program's LoadModule
/// answers the exit status).  Nothing here throws unless value() is asked
/// of a failure.
///
///   result::Result<int> Parse(std::string_view text) {
///     if (text.empty()) return result::Unexpected("nothing to read");
///     ...
///   }
///   // tools/codepage/code_page.h: the bytes, or why the page lacks one.
///   result::Result<std::string> ToBoard(std::string_view text) const;
///   // tools/ventrik-host/board_options.h: the module, or the status.
///   result::Result<std::unique_ptr<hosting::PluginModule>, int>
///   LoadModule(const std::string &path, const std::string &command);
///
/// Functions that mimic the platform's or the host's own calls, and the
/// file interface with its closed set of reasons (files::Error), keep
/// those answers.
///
/// This is std::expected where the library has it, and otherwise a small
/// type with the part of its interface used here, so that code written
/// against one compiles against the other.
#pragma once

#include <string>
#include <version>

#if defined(__cpp_lib_expected)

#include <expected>

namespace result {

template <class T, class E = std::string> using Result = std::expected<T, E>;
template <class E> using Unexpected = std::unexpected<E>;
template <class E> using BadResultAccess = std::bad_expected_access<E>;

} // namespace result

#else

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace result {

/// The error of a failed Result, on its way into one.
template <class E> class Unexpected {
public:
  template <class G = E>
  requires(
      !std::is_same_v<std::remove_cvref_t<G>, Unexpected> &&
      std::is_constructible_v<E, G>) constexpr explicit Unexpected(G &&error)
      : error_(std::forward<G>(error)) {}

  constexpr const E &error() const &noexcept { return error_; }
  constexpr E &error() &noexcept { return error_; }
  constexpr E &&error() &&noexcept { return std::move(error_); }

private:
  E error_;
};

template <class E> Unexpected(E) -> Unexpected<E>;

/// What value() throws when there is no value.
template <class E> class BadResultAccess : public std::exception {
public:
  explicit BadResultAccess(E error) : error_(std::move(error)) {}
  const char *what() const noexcept override {
    return "a result's value was asked of a failure";
  }
  const E &error() const noexcept { return error_; }

private:
  E error_;
};

template <class T> inline constexpr bool kIsUnexpected = false;
template <class E> inline constexpr bool kIsUnexpected<Unexpected<E>> = true;

template <class T, class E = std::string> class Result {
public:
  using value_type = T;
  using error_type = E;

  constexpr Result() requires std::is_default_constructible_v<T>
      : state_(std::in_place_index<0>) {}
  template <class U = T>
  requires(!std::is_same_v<std::remove_cvref_t<U>, Result> &&
           !std::is_same_v<std::remove_cvref_t<U>, std::in_place_t> &&
           !kIsUnexpected<std::remove_cvref_t<U>> &&
           std::is_convertible_v<U, T>) constexpr Result(U &&value)
      : state_(std::in_place_index<0>, std::forward<U>(value)) {}
  template <class G>
  requires std::is_constructible_v<E, const G &>
  constexpr Result(const Unexpected<G> &failure)
      : state_(std::in_place_index<1>, failure.error()) {}
  template <class G>
  requires std::is_constructible_v<E, G>
  constexpr Result(Unexpected<G> &&failure)
      : state_(std::in_place_index<1>, std::move(failure).error()) {}
  template <class... Args>
  constexpr explicit Result(std::in_place_t, Args &&...args)
      : state_(std::in_place_index<0>, std::forward<Args>(args)...) {}

  constexpr bool has_value() const noexcept { return state_.index() == 0; }
  constexpr explicit operator bool() const noexcept { return has_value(); }

  /// The value; only on success.
  constexpr const T &operator*() const &noexcept { return *Get<0>(); }
  constexpr T &operator*() &noexcept { return *Get<0>(); }
  constexpr T &&operator*() &&noexcept { return std::move(*Get<0>()); }
  constexpr const T *operator->() const noexcept { return Get<0>(); }
  constexpr T *operator->() noexcept { return Get<0>(); }

  constexpr const T &value() const & {
    Check();
    return **this;
  }
  constexpr T &value() & {
    Check();
    return **this;
  }
  constexpr T &&value() && {
    Check();
    return std::move(**this);
  }
  template <class U> constexpr T value_or(U &&otherwise) const & {
    return has_value() ? **this : static_cast<T>(std::forward<U>(otherwise));
  }

  /// The reason; only on failure.
  constexpr const E &error() const &noexcept { return *Get<1>(); }
  constexpr E &error() &noexcept { return *Get<1>(); }
  constexpr E &&error() &&noexcept { return std::move(*Get<1>()); }

private:
  template <std::size_t I> constexpr auto *Get() noexcept {
    return std::get_if<I>(&state_);
  }
  template <std::size_t I> constexpr const auto *Get() const noexcept {
    return std::get_if<I>(&state_);
  }
  constexpr void Check() const {
    if (!has_value()) {
      throw BadResultAccess<E>(error());
    }
  }

  std::variant<T, E> state_;
};

/// Success that carries nothing, or the reason for a failure.
template <class E> class Result<void, E> {
public:
  using value_type = void;
  using error_type = E;

  constexpr Result() noexcept = default;
  template <class G>
  requires std::is_constructible_v<E, const G &>
  constexpr Result(const Unexpected<G> &failure) : error_(failure.error()) {}
  template <class G>
  requires std::is_constructible_v<E, G>
  constexpr Result(Unexpected<G> &&failure)
      : error_(std::move(failure).error()) {}

  constexpr bool has_value() const noexcept { return !error_.has_value(); }
  constexpr explicit operator bool() const noexcept { return has_value(); }
  constexpr void operator*() const noexcept {}
  constexpr void value() const {
    if (!has_value()) {
      throw BadResultAccess<E>(error());
    }
  }

  constexpr const E &error() const &noexcept { return *error_; }
  constexpr E &error() &noexcept { return *error_; }
  constexpr E &&error() &&noexcept { return std::move(*error_); }

private:
  std::optional<E> error_;
};

} // namespace result

#endif
