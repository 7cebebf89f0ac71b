#pragma once

// The functions of the page's JavaScript (page/calls.js) that the C++ side
// calls: the page's elements by number. Texts are UTF-8, sizes CSS pixels.
// Only the backend includes this.
extern "C" {
int marrow_element_new(int kind, int parent);
void marrow_element_remove(int id);
void marrow_element_name(int id, const char* name);
void marrow_element_bounds(int id, int left, int top, int width, int height);
void marrow_element_text(int id, const char* text);
// A form's or a memo's background: a CSS system colour.
void marrow_element_color(int id, const char* color);
void marrow_form_show(int id, int shown);
void marrow_form_position(int id, int left, int top);
void marrow_form_client_size(int id, int width, int height);
void marrow_form_font(int id, const char* family, double size, int cell);
void marrow_form_tab_order(int id, const int* ids, int count);
void marrow_memo_append(int id, const char* text);
int marrow_memo_lines(int id);
void marrow_memo_flush();
void marrow_later(int token);
void marrow_icon(const unsigned char* png, int size);
void marrow_error_box(const char* text);
void marrow_ended(int exit_code);
}
